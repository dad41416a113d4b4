#pragma once

#include "WindowStacking.h"

#include <QSize>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

// The floating window that carries the prompt: above ordinary windows, on every
// workspace, out of the taskbar, and closed only when the application allows
// it at that moment. What dismissing means is left to whoever owns it.
class PromptPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize initialSize{520, 320};
    static constexpr QSize minPanelSize{420, 260};
    static constexpr int topMargin = 8;

    // `content` fills the panel; the panel takes it over. `stacking` outlives the panel.
    PromptPanel(QWidget *content, WindowStacking &stacking);

    // Asked whenever the user tries to dismiss or close the panel; until it is
    // installed, the answer is no.
    void setCanDismiss(std::function<bool()> test);
    // Run instead of closing when a dismissal is allowed.
    void setOnDismiss(std::function<void()> action);
    // How a refused Ctrl+W is made audible; the system's beep unless replaced.
    void setBeep(std::function<void()> action);

    // Run once after creation: the saved frame, or the top centre of the main
    // screen; from then on every move and resize is saved.
    void restoreFrame();
    void placeTopCentre();
    // Shows the panel above other windows without taking the keyboard from them, first
    // bringing it back where the window manager keeps it off the screen.
    void orderFront();
    // Shows it in front with the keyboard, as the user's click would.
    void orderFrontWithKeyboard();
    // How much of it can be seen; the windows in `meantAbove` lie over it on purpose.
    WindowStacking::Coverage coverage(const QList<QWindow *> &meantAbove) const;
    void orderOut();
    // Keeps keys out of the panel until they have stopped for `quiet`: after the panel took the
    // keyboard on its own they were meant for the window the user was typing in. A click into
    // the panel ends it.
    void guardKeys(std::chrono::milliseconds quiet);
    bool guardingKeys() const { return m_keyGuard.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void dismissOrBeep();
    void saveFrame();
    void endKeyGuard();
    bool holds(QObject *object) const;

    WindowStacking &m_stacking;
    QTimer m_frameSaver;
    QTimer m_keyGuard;
    bool m_savesFrame = false;
    std::function<bool()> m_canDismiss = [] { return false; };
    std::function<void()> m_onDismiss = [] {};
    std::function<void()> m_beep;
};
