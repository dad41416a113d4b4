#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

class InputIdle;
class PromptPanel;
class WindowStacking;

// Gives the prompt the keyboard only where it cannot catch typing meant for another window:
// once the user has paused, and never while `mayTake` says no. A click into the panel gives it
// the keyboard at once through the window manager, and ends the wait. Keys typed in the first
// moments after the panel took the keyboard on its own are kept out of it (PromptPanel::guardKeys).
class KeyboardHandover : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pauseNeeded{1000};
    static constexpr std::chrono::milliseconds keyGuard{1000};
    // How soon to look again while the user goes on typing.
    static constexpr std::chrono::milliseconds shortestWait{100};

    KeyboardHandover(InputIdle &idle, WindowStacking &stacking, QObject *parent = nullptr);

    // Waits for the pause, then hands `panel` the keyboard. Where the idle time cannot be read,
    // only a click does.
    void start(PromptPanel *panel, std::function<bool()> mayTake);
    void stop();
    bool waiting() const { return !m_panel.isNull(); }

private:
    void check();

    InputIdle &m_idle;
    WindowStacking &m_stacking;
    QPointer<PromptPanel> m_panel;
    std::function<bool()> m_mayTake;
    QTimer m_timer;
};
