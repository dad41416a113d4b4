/*
 * Builds the settings window and keeps it in step with the model. A click in the sidebar only sets
 * the model's pane; the model's signal then runs showPane, which switches the visible body, the
 * title and the checked button together. All panes are built once and share one view state, whose
 * removal request opens a confirmation box. Showing and hiding the window starts and stops the
 * model's folder watch.
 */
#include "SettingsView.h"

#include "AboutPane.h"
#include "BuildFacts.h"
#include "GeneralPane.h"
#include "SettingsModel.h"
#include "SettingsStyle.h"
#include "SettingsViewState.h"
#include "SidebarButton.h"
#include "VellinStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The window manager draws the title bar, so the content starts close to the top
// instead of leaving room for a title bar drawn over it.
constexpr int contentTop = 20;
constexpr int titleGlyphInset = 5;

VellinStyle::Symbol paneSymbol(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general:
        return VellinStyle::Symbol::gear;
    case SettingsPane::logs:
        return VellinStyle::Symbol::document;
    case SettingsPane::about:
        return VellinStyle::Symbol::info;
    }
    // Needed only for a value outside the enumeration.
    return VellinStyle::Symbol::gear;
}

// Names the log, so that the question cannot be answered for another one by mistake.
QString removalQuestion(const std::optional<LogConfig> &log)
{
    // A name of nothing but spaces would show as empty quotation marks, so it gets the general
    // question too.
    if (!log || log->name.trimmed().isEmpty()) {
        return QCoreApplication::translate("SettingsView", "Remove this log?");
    }
    return QCoreApplication::translate("SettingsView", "Remove the log “%1”?").arg(log->name);
}

// The message box sizes itself to its buttons, wrapping its one-line note and leaving the
// window manager to cut the title short beside the title bar's icon and buttons.
void leaveRoomForTitleAndNote(QMessageBox *box)
{
    // Without a grid layout the box simply keeps the width it chose.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid) {
        return;
    }
    const QFontMetrics metrics = box->fontMetrics();
    // The title and note must already be set, since they are measured here. With a font 16 pixels
    // high, a title 120 wide asks for 120 + 160 = 280 and a note 200 wide for 200 + 96 = 296, so
    // the width is 296.
    const int width = std::max(metrics.horizontalAdvance(box->windowTitle()) + 10 * metrics.height(),
                               metrics.horizontalAdvance(box->informativeText()) + 6 * metrics.height());
    // A spacer of no height in a new last row, spanning all columns, widens the box without adding
    // anything visible.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

SettingsView::SettingsView(SettingsModel *model, const QString &version, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_model(model), m_viewState(new SettingsViewState(model, this))
{
    setWindowTitle(tr("Vellin Settings"));
    setFixedSize(windowWidth, windowHeight);

    // The view state already exists at this point, as the panes built below are given it.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildSidebar(version));
    row->addWidget(buildContent(version), 1);
    // Has to follow both build calls, which create the two widgets it fills.
    paintBackgrounds();

    connect(model, &SettingsModel::paneChanged, this, &SettingsView::showPane);
    connect(m_viewState, &SettingsViewState::confirmRemoveChanged, this,
            &SettingsView::showRemovalConfirmation);
    // The signal reports only later changes, so the pane the model starts with is shown by hand.
    showPane();

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // On a free area of 1920 by 1080 starting at 0,0 the centres are 959,539 and 409,329,
        // which puts the window at 550,210.
        move(screen->availableGeometry().center() - rect().center());
    }
}

QString SettingsView::applicationVersion()
{
    return BuildFacts::version.toString();
}

void SettingsView::setFolderChooser(LogsPane::FolderChooser chooser)
{
    m_logsPane->setFolderChooser(std::move(chooser));
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_model becomes null once the model is destroyed; showing or hiding after that just skips
    // the folder watch.
    if (m_model)
        m_model->setWatchingFolders(true);
    // Runs at every show event, not only the first.
    m_viewState->selectInitialLog();
}

void SettingsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_model)
        m_model->setWatchingFolders(false);
}

void SettingsView::keyPressEvent(QKeyEvent *event)
{
    // Only keys no control wanted arrive here, so Escape still ends an open pop-up first.
    if (event->matches(QKeySequence::Cancel) || event->matches(QKeySequence::Close) ||
        event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_W)) {
        // Control+W closes the window even where the platform's own Close shortcut is a different
        // one.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Follows a switch between light and dark while the window exists.
    if (event->type() == QEvent::ApplicationPaletteChange) {
        // The backgrounds and toned labels were given fixed colours, so they do not follow the
        // palette unless they are set again.
        paintBackgrounds();
        SettingsStyle::restyle(this);
    }
}

QWidget *SettingsView::buildSidebar(const QString &version)
{
    m_sidebar = new QWidget;
    m_sidebar->setFixedWidth(sidebarWidth);
    auto *column = new QVBoxLayout(m_sidebar);
    // The top margin is 20 + 5 = 25, against 20 for the content column beside it.
    column->setContentsMargins(12, contentTop + titleGlyphInset, 12, 12);
    column->setSpacing(4);
    for (const SettingsPane pane : allSettingsPanes()) {
        auto *button = new SidebarButton(settingsPaneTitle(pane), paneSymbol(pane));
        // setPane signals even for the pane already shown, so showPane also restores the check
        // mark if a click on the current button cleared it.
        connect(button, &SidebarButton::clicked, this, [this, pane] { m_model->setPane(pane); });
        m_sidebarButtons.insert(pane, button);
        column->addWidget(button);
    }
    // Pushes the name and version to the bottom of the sidebar.
    column->addStretch();

    auto *name = new QLabel(tr("Vellin"));
    QFont nameFont = VellinStyle::captionFont(name->font());
    nameFont.setBold(true);
    name->setFont(nameFont);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(10, 0, 10, 0);
    footer->setSpacing(6);
    footer->addWidget(name);
    footer->addWidget(SettingsStyle::caption(version, SettingsStyle::Tone::secondary));
    footer->addStretch();
    column->addLayout(footer);
    return m_sidebar;
}

QWidget *SettingsView::buildContent(const QString &version)
{
    m_paneTitle = new QLabel;
    m_paneTitle->setFont(SettingsStyle::title2Font(m_paneTitle->font()));
    m_paneTitle->setContentsMargins(10, 0, 0, 0);

    m_logsPane = new LogsPane(m_model, m_viewState);
    m_paneBodies.insert(SettingsPane::general, new GeneralPane(m_model, m_viewState));
    m_paneBodies.insert(SettingsPane::logs, m_logsPane);
    m_paneBodies.insert(SettingsPane::about, new AboutPane(m_model, version));

    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, contentTop, 24, 24);
    column->setSpacing(16);
    column->addWidget(m_paneTitle);
    // All the bodies sit in the same column, which becomes their owner's layout. Hidden widgets
    // take no room in it, so the one visible body moves up directly under the title.
    for (QWidget *body : std::as_const(m_paneBodies)) {
        column->addWidget(body);
    }
    // Takes up spare height, keeping a short pane at the top instead of spread over the window.
    column->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Tabbing through the controls scrolls the focused one into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Lets the content take the viewport's width, which matters because the horizontal scroll bar
    // is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_content);
    return scroll;
}

void SettingsView::showPane()
{
    const SettingsPane shown = m_model->pane();
    m_paneTitle->setText(settingsPaneTitle(shown));
    for (auto it = m_paneBodies.cbegin(); it != m_paneBodies.cend(); ++it) {
        it.value()->setVisible(it.key() == shown);
    }
    for (auto it = m_sidebarButtons.cbegin(); it != m_sidebarButtons.cend(); ++it) {
        it.value()->setChecked(it.key() == shown);
    }
}

void SettingsView::showRemovalConfirmation()
{
    // The signal's handler does nothing unless a removal is being asked for, and a box that still
    // exists is not joined by a second one.
    if (!m_viewState->confirmRemove() || m_removalConfirmation) {
        return;
    }
    // Attached to the whole window, whichever pane is showing.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Remove this log?"),
                                removalQuestion(m_viewState->selectedLog()), QMessageBox::NoButton, this);
    box->setInformativeText(tr("Files already saved stay on disk."));
    QPushButton *remove = box->addButton(tr("Remove"), QMessageBox::DestructiveRole);
    // Return must not delete a log.
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    box->setEscapeButton(QMessageBox::Cancel);
    // Comes after the texts and buttons, because it measures the former and adds its row below
    // what is there.
    leaveRoomForTitleAndNote(box);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Cancel and Escape end here too, so the request is cleared whatever the answer and can be
    // made again. Using the view state as context drops the connection if that object goes first.
    connect(box, &QMessageBox::finished, m_viewState, [this, box, remove] {
        if (box->clickedButton() == remove) {
            m_viewState->removeSelectedLog();
        }
        m_viewState->setConfirmRemove(false);
    });
    m_removalConfirmation = box;
    // Returns at once; the answer arrives through the finished handler.
    box->open();
}

void SettingsView::paintBackgrounds()
{
    // Taken from the application, so both areas are filled from the same current palette.
    const QPalette palette = QGuiApplication::palette();
    VellinStyle::fillBackground(m_sidebar, SettingsStyle::sidebarColor(palette));
    VellinStyle::fillBackground(m_content, palette.color(QPalette::Window));
}
