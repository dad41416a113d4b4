#pragma once

#include "WindowStacking.h"

#include <memory>

struct X11Display;

// Window stacking through the freedesktop window-manager hints, on X11 and on
// XWayland. Stacking requests say they come from a pager: window managers
// honour those where they would refuse an application's own. Where Qt does
// not run on X11, it falls back to Qt's own raise and activation, and knows
// nothing of levels and coverage.
//
// The prompt asks for its coverage every few seconds while it is up: what never
// changes is learnt once, and an answer is kept while the X server reports no
// change to the windows it was worked out from. The server sends each reply on
// its own, and each woke the program; a call at rest now waits for one.
class X11WindowStacking : public WindowStacking
{
public:
    X11WindowStacking();
    ~X11WindowStacking() override;

    void setPanelHints(QWindow *window) override;
    void raise(QWindow *window) override;
    void activate(QWindow *window) override;
    bool hasKeyboard(QWindow *window) override;
    Coverage coverage(QWindow *window, const QList<QWindow *> &meantAbove) override;
    void restore(QWindow *window) override;
    void setKeepAbove(QWindow *window, bool keep) override;
    void raiseAbove(QWindow *upper, QWindow *lower) override;

private:
    // Nothing where Qt does not run on X11 or the window has no X window yet.
    X11Display *displayFor(QWindow *window);
    void requestPanelHints(QWindow *window);

    std::unique_ptr<X11Display> m_display;
};
