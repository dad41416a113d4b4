/*
 * Holds the prompt's content in a frameless window and sends each attempt to dismiss it through
 * one test supplied by the owner. Escape, the shortcuts and the window manager's close request run
 * the owner's action if the test allows it; the panel does not hide itself then. Stacking, hints
 * and activation go through WindowStacking, always with the native window made in the constructor.
 * Two single-shot timers carry the rest: one delays saving the frame, the other measures the quiet
 * that ends the key guard.
 */
#include "PromptPanel.h"

#include "Identifiers.h"
#include "PanelEdgeResizer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::milliseconds frameSaveDelay{300};

} // namespace

PromptPanel::PromptPanel(QWidget *content, WindowStacking &stacking)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_stacking(stacking)
{
    // Unlike the other two callbacks this one has no default in the class, and calling an empty
    // std::function throws.
    m_beep = &QApplication::beep;
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(tr("Vellin"));
    setMinimumSize(minPanelSize);
    resize(initialSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);

    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &PromptPanel::dismissOrBeep);
    }

    // A drag writes many frames; the settings file gets the last one.
    m_frameSaver.setSingleShot(true);
    m_frameSaver.setInterval(frameSaveDelay);
    connect(&m_frameSaver, &QTimer::timeout, this, &PromptPanel::saveFrame);

    m_keyGuard.setSingleShot(true);
    connect(&m_keyGuard, &QTimer::timeout, this, &PromptPanel::endKeyGuard);

    // Forces the native window into being: PanelEdgeResizer installs its filter on windowHandle(),
    // which is null until then.
    winId();
    new PanelEdgeResizer(this);
}

void PromptPanel::setCanDismiss(std::function<bool()> test)
{
    m_canDismiss = std::move(test);
}

void PromptPanel::setOnDismiss(std::function<void()> action)
{
    m_onDismiss = std::move(action);
}

void PromptPanel::setBeep(std::function<void()> action)
{
    m_beep = std::move(action);
}

void PromptPanel::restoreFrame()
{
    const QVariant saved = Identifiers::preferences().value(Identifiers::panelFrameKey);
    // A missing or unusable value counts as nothing saved, and the panel goes to the top centre.
    const bool restored = saved.canConvert<QRect>() && saved.toRect().isValid();
    if (restored) {
        const QRect frame = saved.toRect();
        // Grows a frame smaller than the minimum from its top left corner: 400 by 200 becomes 420
        // by 260.
        setGeometry(QRect(frame.topLeft(), frame.size().expandedTo(minPanelSize)));
    }
    const auto onSomeScreen = [this](const QScreen *screen) {
        return screen->availableGeometry().intersects(geometry());
    };
    const QList<QScreen *> screens = QGuiApplication::screens();
    // A frame saved on a screen that is now gone would leave the panel out of reach; touching one
    // available area is enough to keep it.
    if (!restored || std::none_of(screens.begin(), screens.end(), onSomeScreen))
        placeTopCentre();
    // Until this is set, move and resize events leave the stored frame alone.
    m_savesFrame = true;
}

void PromptPanel::placeTopCentre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // On an area 1920 wide starting at 0, a panel 520 wide lands at x = 700.
    move(area.x() + (area.width() - width()) / 2, area.top() + topMargin);
}

void PromptPanel::orderFront()
{
    if (!isVisible()) {
        // The hints follow from showEvent(), so only the branch below sets them itself.
        show();
    } else if (coverage({}) == WindowStacking::Coverage::hidden) {
        m_stacking.restore(windowHandle());
        // The workspace it came back to is not every workspace until the hints say so again.
        m_stacking.setPanelHints(windowHandle());
    }
    m_stacking.raise(windowHandle());
}

void PromptPanel::orderFrontWithKeyboard()
{
    show();
    // The panel is set to show without activating, so the keyboard has to be asked for separately.
    m_stacking.activate(windowHandle());
}

WindowStacking::Coverage PromptPanel::coverage(const QList<QWindow *> &meantAbove) const
{
    return m_stacking.coverage(windowHandle(), meantAbove);
}

void PromptPanel::orderOut()
{
    hide();
}

void PromptPanel::guardKeys(std::chrono::milliseconds quiet)
{
    m_keyGuard.setInterval(quiet);
    // Calling again while guarding restarts the wait, and Qt does not install the same filter
    // twice.
    m_keyGuard.start();
    // Shortcuts are matched before the panel's window sees the key: only the application sees
    // them all.
    qApp->installEventFilter(this);
}

void PromptPanel::endKeyGuard()
{
    m_keyGuard.stop();
    qApp->removeEventFilter(this);
}

// A key reaches the native window first and then a widget, so both count. Separate windows do not,
// even as children of the panel, because isAncestorOf() stays within one window.
bool PromptPanel::holds(QObject *object) const
{
    if (object == windowHandle())
        return true;
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

bool PromptPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the whole application's events; those for other windows pass untouched.
    if (!m_keyGuard.isActive() || !holds(watched))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The click itself goes through, and typing works from then on.
        endKeyGuard();
        return false;
    case QEvent::ShortcutOverride:
        // Accepted, so that no shortcut of the panel fires; the key itself comes next.
        event->accept();
        return true;
    case QEvent::KeyPress:
        // Each press starts the wait afresh: with a quiet of 500 ms, presses at 0, 300 and 600 ms
        // hold the guard until 1100.
        m_keyGuard.start();
        return true;
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        // Swallowed too, but without prolonging the wait.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void PromptPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, not from a show() of the program.
    if (event->spontaneous())
        return;
    m_stacking.setPanelHints(windowHandle());
}

void PromptPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Writes a waiting frame now, so that it is not lost if the application ends before the timer
    // fires.
    if (m_frameSaver.isActive())
        saveFrame();
}

void PromptPanel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Each move restarts the delay: moves at 0, 100 and 200 ms lead to one save at 500.
    if (m_savesFrame)
        m_frameSaver.start();
}

void PromptPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_savesFrame)
        m_frameSaver.start();
}

void PromptPanel::saveFrame()
{
    // When hideEvent() calls this the timer is still running and would save a second time.
    m_frameSaver.stop();
    Identifiers::preferences().setValue(Identifiers::panelFrameKey, geometry());
}

void PromptPanel::closeEvent(QCloseEvent *event)
{
    // Refused unless accepted below, so the window manager's request never closes the panel by
    // itself.
    event->ignore();
    // The window manager's close button or shortcut is the user asking to dismiss.
    if (event->spontaneous()) {
        if (m_canDismiss())
            m_onDismiss();
        return;
    }
    // A close from within the program, as when a quit closes every window, passes only if
    // dismissing is allowed.
    if (m_canDismiss())
        event->accept();
}

void PromptPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Qt would un-minimise by mapping the window again, which some window managers answer by
    // handing it the keyboard.
    if (windowState() & Qt::WindowMinimized) {
        // Queued, so that the window is restored after Qt has finished handling this state change,
        // not in the middle of it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_stacking.restore(windowHandle());
                m_stacking.setPanelHints(windowHandle());
            },
            Qt::QueuedConnection);
    } else if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The panel floats at its own size, so a maximised or full-screen state is undone.
        QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
    }
}

void PromptPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A refused Escape stays silent; only the shortcuts beep.
    if (m_canDismiss())
        m_onDismiss();
}

void PromptPanel::dismissOrBeep()
{
    if (m_canDismiss())
        m_onDismiss();
    else
        m_beep();
}

// Reached by presses that the content leaves unhandled and that lie outside the resize band, whose
// left clicks are taken earlier.
void PromptPanel::mousePressEvent(QMouseEvent *event)
{
    // The panel has no title bar: its background is where it is held to move it.
    if (event->button() == Qt::LeftButton && windowHandle()->startSystemMove())
        return;
    QWidget::mousePressEvent(event);
}
