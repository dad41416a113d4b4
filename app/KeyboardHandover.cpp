/*
 * Waits through a chain of single-shot timers: start() checks at once, and each check() ends the
 * wait, sets the timer for another look, or hands the keyboard over.
 */
#include "KeyboardHandover.h"

#include "InputIdle.h"
#include "PromptPanel.h"
#include "WindowStacking.h"

#include <algorithm>

KeyboardHandover::KeyboardHandover(InputIdle &idle, WindowStacking &stacking, QObject *parent)
    : QObject(parent), m_idle(idle), m_stacking(stacking)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &KeyboardHandover::check);
}

void KeyboardHandover::start(PromptPanel *panel, std::function<bool()> mayTake)
{
    m_panel = panel;
    m_mayTake = std::move(mayTake);
    check();
}

void KeyboardHandover::stop()
{
    m_timer.stop();
    m_panel.clear();
}

void KeyboardHandover::check()
{
    if (!m_panel || !m_panel->isVisible() || m_stacking.hasKeyboard(m_panel->windowHandle())) {
        stop();
        return;
    }
    const std::optional<std::chrono::milliseconds> idle = m_idle.idleTime();
    if (!idle) {
        stop();
        return;
    }
    if (!m_mayTake()) {
        m_timer.start(pauseNeeded);
        return;
    }
    if (*idle < pauseNeeded) {
        // After 300 ms without input the next look comes in 700 ms; after 950 ms it comes in 100,
        // not 50.
        m_timer.start(std::max(pauseNeeded - *idle, shortestWait));
        return;
    }
    // The guard must be up before the panel can receive keys.
    m_panel->guardKeys(keyGuard);
    m_panel->orderFrontWithKeyboard();
    stop();
}
