#include "GeneralPane.h"

#include "SettingsModel.h"
#include "SettingsStyle.h"
#include "SettingsViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int pickerWidth = 70;

QComboBox *twoDigitPicker(const QString &name, int count)
{
    auto *picker = new QComboBox;
    picker->setAccessibleName(name);
    picker->setFixedWidth(pickerWidth);
    for (int value = 0; value < count; ++value) {
        picker->addItem(QString::number(value).rightJustified(2, u'0'));
    }
    return picker;
}

// An out-of-range stored value shows as an empty choice; it is neither corrected nor rejected.
void showPickerValue(QComboBox *picker, int value)
{
    picker->setCurrentIndex(value >= 0 && value < picker->count() ? value : -1);
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QString statusTextFor(HelperControl::State state)
{
    switch (state) {
    case HelperControl::State::needsApproval:
        return u"Your desktop has switched off background reminders."_s;
    case HelperControl::State::off:
        return u"Background reminders are off. Prompts and relaunching won't work."_s;
    case HelperControl::State::missing:
        return u"Background component missing. Please reinstall Vellin."_s;
    case HelperControl::State::on:
        break;
    }
    return {};
}

QString statusButtonTextFor(HelperControl::State state)
{
    switch (state) {
    case HelperControl::State::needsApproval:
        return u"Open Startup Settings…"_s;
    case HelperControl::State::off:
        return u"Turn On"_s;
    case HelperControl::State::missing:
    case HelperControl::State::on:
        break;
    }
    return {};
}

} // namespace

GeneralPane::GeneralPane(SettingsModel *model, SettingsViewState *state, QWidget *parent)
    : QWidget(parent), model(model), state(state)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildSchedule());
    column->addWidget(buildEnforcement());
    column->addWidget(buildUninstall());

    connect(model, &SettingsModel::configChanged, this, &GeneralPane::showSchedule);
    connect(model, &SettingsModel::configChanged, this, &GeneralPane::showEnforcement);
    connect(model, &SettingsModel::pausedChanged, this, &GeneralPane::showEnforcement);
    connect(model, &SettingsModel::helperChanged, this, &GeneralPane::showHelperStatus);
    connect(model, &SettingsModel::pausedChanged, this, &GeneralPane::showHelperStatus);
    connect(state, &SettingsViewState::helperMessageChanged, this, &GeneralPane::showHelperStatus);
    showSchedule();
    showEnforcement();
    showHelperStatus();
}

QWidget *GeneralPane::buildSchedule()
{
    hourPicker = twoDigitPicker(u"Hour"_s, 24);
    minutePicker = twoDigitPicker(u"Minute"_s, 60);
    connect(hourPicker, &QComboBox::activated, model, &SettingsModel::setPromptHour);
    connect(minutePicker, &QComboBox::activated, model, &SettingsModel::setPromptMinute);

    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    auto *promptTime = new QLabel(u"Prompt time"_s);
    promptTime->setBuddy(hourPicker);
    timeRow->addWidget(promptTime);
    timeRow->addWidget(hourPicker);
    timeRow->addWidget(new QLabel(u":"_s));
    timeRow->addWidget(minutePicker);
    timeRow->addWidget(SettingsStyle::caption(u"(24-hour)"_s, SettingsStyle::Tone::secondary));
    timeRow->addStretch();

    auto *content = new QVBoxLayout;
    content->setSpacing(8);
    content->addLayout(timeRow);
    content->addWidget(SettingsStyle::note(
        u"Today's entry is asked for from this time. A missed day is asked for right away."_s));
    return SettingsStyle::groupBox(u"Schedule"_s, content);
}

QWidget *GeneralPane::buildEnforcement()
{
    pauseAll = new QCheckBox(u"Pause all enforcement"_s);
    pauseShutdownBlocking = new QCheckBox(u"Pause shutdown blocking only"_s);
    connect(pauseAll, &QCheckBox::clicked, model, &SettingsModel::setPaused);
    connect(pauseShutdownBlocking, &QCheckBox::clicked, model, &SettingsModel::setShutdownBlockingOnly);

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(pauseAll);
    content->addWidget(
        SettingsStyle::note(u"Includes scheduled prompts, relaunching and shutdown blocking."_s));
    content->addWidget(divider());
    content->addWidget(pauseShutdownBlocking);
    content->addWidget(
        SettingsStyle::note(u"Normally, logout, restart and shutdown wait until your entry is submitted."_s));
    content->addWidget(buildHelperStatus());
    return SettingsStyle::groupBox(u"Enforcement"_s, content);
}

QWidget *GeneralPane::buildHelperStatus()
{
    helperStatus = new QWidget;
    auto *symbol = new QLabel;
    symbol->setPixmap(SettingsStyle::warningSymbol(palette()).pixmap(16, 16));
    helperStatusText = SettingsStyle::caption(QString(), SettingsStyle::Tone::primary);
    helperStatusText->setWordWrap(true);
    helperButton = new QPushButton;
    connect(helperButton, &QPushButton::clicked, this, &GeneralPane::pressHelperButton);
    helperMessage = SettingsStyle::caption(QString(), SettingsStyle::Tone::red);
    helperMessage->setWordWrap(true);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(symbol);
    row->addWidget(helperStatusText, 1);
    row->addWidget(helperButton);

    auto *group = new QVBoxLayout(helperStatus);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(10);
    group->addWidget(divider());
    group->addLayout(row);
    group->addWidget(helperMessage);
    return helperStatus;
}

QWidget *GeneralPane::buildUninstall()
{
    auto *prepare = new QPushButton(u"Prepare to Uninstall…"_s);
    connect(prepare, &QPushButton::clicked, model, &SettingsModel::runUninstall);

    auto *content = new QHBoxLayout;
    content->setSpacing(12);
    content->addWidget(prepare, 0, Qt::AlignVCenter);
    content->addWidget(
        SettingsStyle::note(
            u"Run this first, then remove Vellin with your package manager. Your log files are never touched."_s),
        1);
    return SettingsStyle::groupBox(u"Uninstall"_s, content);
}

void GeneralPane::showSchedule()
{
    showPickerValue(hourPicker, model->config().promptHour);
    showPickerValue(minutePicker, model->config().promptMinute);
}

void GeneralPane::showEnforcement()
{
    pauseAll->setChecked(model->paused());
    pauseShutdownBlocking->setChecked(!model->config().interruptLogout);
    pauseShutdownBlocking->setEnabled(!model->paused());
}

void GeneralPane::showHelperStatus()
{
    const HelperControl::State helper = model->helper();
    // While enforcement is paused the helper's state does not matter to the user.
    helperStatus->setVisible(helper != HelperControl::State::on && !model->paused());
    helperStatusText->setText(statusTextFor(helper));
    helperButton->setText(statusButtonTextFor(helper));
    helperButton->setVisible(!helperButton->text().isEmpty());
    helperMessage->setText(state->helperMessage());
    helperMessage->setVisible(!state->helperMessage().isEmpty());
}

void GeneralPane::pressHelperButton()
{
    if (model->helper() == HelperControl::State::needsApproval) {
        model->openLoginItems();
    } else {
        state->turnHelperOn();
    }
}
