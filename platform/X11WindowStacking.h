#pragma once

#include "WindowStacking.h"

// Window stacking through the freedesktop window-manager hints, on X11 and on
// XWayland. Stacking requests say they come from a pager: window managers
// honour those where they would refuse an application's own. Where Qt does
// not run on X11, it falls back to Qt's own raise and activation, and knows
// nothing of levels and coverage.
class X11WindowStacking : public WindowStacking
{
public:
    void setPanelHints(QWindow *window) override;
    void raise(QWindow *window) override;
    void activate(QWindow *window) override;
    bool hasKeyboard(QWindow *window) override;
    Coverage coverage(QWindow *window, const QList<QWindow *> &meantAbove) override;
    void restore(QWindow *window) override;
    void setKeepAbove(QWindow *window, bool keep) override;
    void raiseAbove(QWindow *upper, QWindow *lower) override;
};
