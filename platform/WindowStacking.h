#pragma once

#include <QList>

class QWindow;

// How the application's windows stand among all the windows on screen: the
// prompt floats above other programs without taking their keyboard, and the
// application's own windows keep their levels above it. An interface, so that
// the controller's tests can do without a window manager and another platform
// can bring its own.
//
// Windows that were never created or are hidden are safe to pass everywhere.
class WindowStacking
{
public:
    enum class Coverage
    {
        // Some part of the window can be seen.
        visible,
        // Nothing of it can be seen: other windows hide it, or it is not shown.
        covered,
        // Shown, but the window manager keeps it off the screen: minimised, on
        // another workspace, or the desktop shown. Raising does not bring it back.
        hidden,
        // The window system does not tell; act as if it were covered.
        unknown
    };

    virtual ~WindowStacking() = default;

    // On every workspace, out of taskbars and pagers. Call it just before the
    // window is shown (from its show event), and again on every show.
    virtual void setPanelHints(QWindow *window) = 0;
    // To the front of its level; the keyboard stays where it is.
    virtual void raise(QWindow *window) = 0;
    // To the front, with the keyboard.
    virtual void activate(QWindow *window) = 0;
    // Whether the window manager has given it the keyboard, on a click or on request.
    virtual bool hasKeyboard(QWindow *window) = 0;
    // Windows in `meantAbove` do not count: they lie over it on purpose.
    virtual Coverage coverage(QWindow *window, const QList<QWindow *> &meantAbove) = 0;
    // Back on the screen after the window manager hid it, without taking the
    // keyboard: out of minimised, onto the current workspace, and out of the
    // shown desktop when that is what hides it (which brings the other
    // windows back too). Panel hints go with the workspace: apply them again.
    virtual void restore(QWindow *window) = 0;
    // Above ordinary windows, or back among them, without re-creating the
    // window. Window managers forget it when a window is hidden: apply it
    // again after every show.
    virtual void setKeepAbove(QWindow *window, bool keep) = 0;
    // Directly above `lower`, which should be in the same level.
    virtual void raiseAbove(QWindow *upper, QWindow *lower) = 0;
};
