/*
 * Builds three boxes once and then keeps their controls in step with the model and the view state.
 * A user's action goes to one of those two, whose change signals call the show methods, which copy
 * the stored values back into the widgets. The build methods create the widgets the show methods
 * write to, so they have to run first. Input is taken from activated and clicked, which setting a
 * value from code does not emit, so showing a value does not store it again.
 */
#include "GeneralPane.h"

#include "SettingsModel.h"
#include "SettingsStyle.h"
#include "SettingsViewState.h"
#include "WarningCaption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int pickerWidth = 70;
constexpr int pickerRows = 10;

// Fills the list so that a row's index is its value: a count of 24 gives "00" to "23", and row 7
// reads "07". Storing and showing both rely on this and use the index as the number, so rows must
// not be reordered or put in front.
QComboBox *twoDigitPicker(const QString &name, int count)
{
    auto *picker = new QComboBox;
    picker->setAccessibleName(name);
    // On Linux a combo box is announced by its current text, not its name: the description
    // is what tells "18" as the hour.
    picker->setAccessibleDescription(name);
    picker->setFixedWidth(pickerWidth);
    // Styles that pop the list up over the choice, as a menu, show every item down to the
    // screen's edge and ignore the visible rows; a list pop-up keeps to them.
    picker->setStyleSheet(u"QComboBox { combobox-popup: 0; }"_s);
    picker->setMaxVisibleItems(pickerRows);
    for (int value = 0; value < count; ++value) {
        picker->addItem(QString::number(value).rightJustified(2, u'0'));
    }
    return picker;
}

// An out-of-range stored value shows as an empty choice; it is neither corrected nor rejected.
void showPickerValue(QComboBox *picker, int value)
{
    // The picker's own count is the upper limit: 23 is a valid hour, while 24 gives index -1.
    picker->setCurrentIndex(value >= 0 && value < picker->count() ? value : -1);
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// An empty result means there is nothing to report. The switch has no default, so a compiler that
// checks enum switches can point out a state added later. The context is named by hand because a
// free function has no tr of its own.
QString statusTextFor(HelperControl::State state)
{
    switch (state) {
    case HelperControl::State::needsApproval:
        return QCoreApplication::translate("GeneralPane",
                                           "Your desktop has switched off background reminders.");
    case HelperControl::State::off:
        return QCoreApplication::translate(
            "GeneralPane", "Background reminders are off. Prompts and relaunching won't work.");
    case HelperControl::State::missing:
        return QCoreApplication::translate("GeneralPane",
                                           "Background component missing. Please reinstall Vellin.");
    case HelperControl::State::on:
        break;
    }
    return {};
}

// An empty result hides the button in showHelperStatus. A missing component gets none, since the
// remedy is a reinstall that the pane cannot start. A new text here also needs its action in
// pressHelperButton.
QString statusButtonTextFor(HelperControl::State state)
{
    switch (state) {
    case HelperControl::State::needsApproval:
        return QCoreApplication::translate("GeneralPane", "Open Startup Settings…");
    case HelperControl::State::off:
        return QCoreApplication::translate("GeneralPane", "Turn On");
    case HelperControl::State::missing:
    case HelperControl::State::on:
        break;
    }
    return {};
}

} // namespace

GeneralPane::GeneralPane(SettingsModel *model, SettingsViewState *state, QWidget *parent)
    : QWidget(parent), m_model(model), m_state(state)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildSchedule());
    column->addWidget(buildEnforcement());
    column->addWidget(buildUninstall());

    connect(model, &SettingsModel::configChanged, this, &GeneralPane::showSchedule);
    connect(model, &SettingsModel::configChanged, this, &GeneralPane::showEnforcement);
    // Pausing affects two places: it disables the narrower pause in showEnforcement and hides the
    // helper warning in showHelperStatus.
    connect(model, &SettingsModel::pausedChanged, this, &GeneralPane::showEnforcement);
    connect(model, &SettingsModel::helperChanged, this, &GeneralPane::showHelperStatus);
    connect(model, &SettingsModel::pausedChanged, this, &GeneralPane::showHelperStatus);
    connect(state, &SettingsViewState::helperMessageChanged, this, &GeneralPane::showHelperStatus);
    // The signals report later changes only, so the first values are filled in by hand.
    showSchedule();
    showEnforcement();
    showHelperStatus();
}

QWidget *GeneralPane::buildSchedule()
{
    m_hourPicker = twoDigitPicker(tr("Hour"), 24);
    m_minutePicker = twoDigitPicker(tr("Minute"), 60);
    // The index sent by activated is the hour itself, so it goes to the model without conversion.
    // The same holds for the minute.
    connect(m_hourPicker, &QComboBox::activated, m_model, &SettingsModel::setPromptHour);
    connect(m_minutePicker, &QComboBox::activated, m_model, &SettingsModel::setPromptMinute);

    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    auto *promptTime = new QLabel(tr("Prompt time"));
    promptTime->setBuddy(m_hourPicker);
    timeRow->addWidget(promptTime);
    // Hours before minutes, also in a right-to-left language.
    auto *clock = new QWidget;
    // The time sits in a widget of its own so that the fixed direction covers just these three
    // parts; the row around it still follows the language.
    clock->setLayoutDirection(Qt::LeftToRight);
    auto *clockRow = new QHBoxLayout(clock);
    clockRow->setContentsMargins(0, 0, 0, 0);
    clockRow->setSpacing(8);
    clockRow->addWidget(m_hourPicker);
    clockRow->addWidget(new QLabel(u":"_s));
    clockRow->addWidget(m_minutePicker);
    timeRow->addWidget(clock);
    timeRow->addWidget(SettingsStyle::caption(tr("(24-hour)"), SettingsStyle::Tone::secondary));
    timeRow->addStretch();

    auto *content = new QVBoxLayout;
    content->setSpacing(8);
    content->addLayout(timeRow);
    content->addWidget(SettingsStyle::note(
        tr("Today's entry is asked for from this time. A missed day is asked for right away.")));
    return SettingsStyle::groupBox(tr("Schedule"), content);
}

QWidget *GeneralPane::buildEnforcement()
{
    m_pauseAll = new QCheckBox(tr("Pause all enforcement"));
    m_pauseShutdownBlocking = new QCheckBox(tr("Pause shutdown blocking only"));
    // With toggled instead of clicked, the setChecked calls in showEnforcement would come back
    // here as if the user had made them.
    connect(m_pauseAll, &QCheckBox::clicked, m_model, &SettingsModel::setPaused);
    connect(m_pauseShutdownBlocking, &QCheckBox::clicked, m_model, &SettingsModel::setShutdownBlockingOnly);

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(m_pauseAll);
    content->addWidget(
        SettingsStyle::note(tr("Includes scheduled prompts, relaunching and shutdown blocking.")));
    content->addWidget(divider());
    content->addWidget(m_pauseShutdownBlocking);
    content->addWidget(SettingsStyle::note(
        tr("Normally, logout, restart and shutdown wait until your entry is submitted.")));
    content->addWidget(buildHelperStatus());
    return SettingsStyle::groupBox(tr("Enforcement"), content);
}

// Creates the block empty; showHelperStatus fills it and decides what is visible. The divider
// belongs to the block, so it disappears with the warning and leaves no stray line in the box.
QWidget *GeneralPane::buildHelperStatus()
{
    m_helperStatus = new QWidget;
    auto *status = new WarningCaption(QString(), WarningCaption::Tone::primary);
    // The caption builds its own label; the pointer is kept so that the text can change with the
    // helper's state.
    m_helperStatusText = status->label();
    m_helperStatusText->setWordWrap(true);
    m_helperButton = new QPushButton;
    // The button has one handler for different actions, because its meaning changes with the state
    // while the pane is open.
    connect(m_helperButton, &QPushButton::clicked, this, &GeneralPane::pressHelperButton);
    m_helperMessage = SettingsStyle::caption(QString(), SettingsStyle::Tone::red);
    m_helperMessage->setWordWrap(true);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(status, 1);
    row->addWidget(m_helperButton);

    auto *group = new QVBoxLayout(m_helperStatus);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(10);
    group->addWidget(divider());
    group->addLayout(row);
    group->addWidget(m_helperMessage);
    return m_helperStatus;
}

QWidget *GeneralPane::buildUninstall()
{
    auto *prepare = new QPushButton(tr("Prepare to Uninstall…"));
    connect(prepare, &QPushButton::clicked, m_model, &SettingsModel::runUninstall);

    auto *content = new QHBoxLayout;
    content->setSpacing(12);
    content->addWidget(prepare, 0, Qt::AlignVCenter);
    content->addWidget(SettingsStyle::note(tr("Run this first, then remove Vellin with your package manager. "
                                              "Your log files are never touched.")),
                       1);
    return SettingsStyle::groupBox(tr("Uninstall"), content);
}

// An hour of 18 selects the row "18". Setting the index does not emit activated, so the model is
// not written to.
void GeneralPane::showSchedule()
{
    showPickerValue(m_hourPicker, m_model->config().promptHour);
    showPickerValue(m_minutePicker, m_model->config().promptMinute);
}

void GeneralPane::showEnforcement()
{
    m_pauseAll->setChecked(m_model->paused());
    // The stored setting has the opposite sense: interruptLogout true means blocking is active, so
    // the pause box is unchecked.
    m_pauseShutdownBlocking->setChecked(!m_model->config().interruptLogout);
    // Pausing everything already includes this pause. The box is disabled but still shows its own
    // stored value, which applies again once the wider pause ends.
    m_pauseShutdownBlocking->setEnabled(!m_model->paused());
}

// Runs on changes of the helper, the pause and the message. With the helper off and nothing
// paused, the block shows its text and "Turn On"; with the same helper and everything paused, the
// whole block is hidden, including any message.
void GeneralPane::showHelperStatus()
{
    const HelperControl::State helper = m_model->helper();
    // While enforcement is paused the helper's state does not matter to the user.
    m_helperStatus->setVisible(helper != HelperControl::State::on && !m_model->paused());
    m_helperStatusText->setText(statusTextFor(helper));
    m_helperButton->setText(statusButtonTextFor(helper));
    // The text set just above decides this, so the two lines must stay in this order.
    m_helperButton->setVisible(!m_helperButton->text().isEmpty());
    m_helperMessage->setText(m_state->helperMessage());
    m_helperMessage->setVisible(!m_state->helperMessage().isEmpty());
}

void GeneralPane::pressHelperButton()
{
    // The state is read at the moment of the click. The else branch serves the off state, since
    // the button is hidden for the missing and on states.
    if (m_model->helper() == HelperControl::State::needsApproval) {
        m_model->openLoginItems();
    } else {
        m_state->turnHelperOn();
    }
}
