#pragma once

#include "WindowStacking.h"

#include <QHash>
#include <QList>
#include <QSet>

// Stands in for the window manager in in-process tests: keeps one stacking
// order and the keyboard's window as the requests leave them, and answers
// coverage as the test sets it. Levels are only noted, not enforced.
class FakeWindowStacking : public WindowStacking
{
public:
    void setPanelHints(QWindow *window) override;
    void raise(QWindow *window) override;
    void activate(QWindow *window) override;
    bool hasKeyboard(QWindow *window) override { return window && window == active; }
    Coverage coverage(QWindow *window, const QList<QWindow *> &meantAbove) override;
    void restore(QWindow *window) override;
    void setKeepAbove(QWindow *window, bool keep) override;
    void raiseAbove(QWindow *upper, QWindow *lower) override;

    // Bottom to top; a window enters it when first raised.
    QList<QWindow *> stacking;
    QWindow *active = nullptr;
    QSet<QWindow *> keptAbove;
    QSet<QWindow *> panels;
    // Windows not listed here are visible, unless covered as below. Restoring a hidden window
    // makes it visible.
    QHash<QWindow *, Coverage> coverages;
    // The windows each lying over the whole of a window: it is covered while one of them that is
    // not meant above it stands above it in `stacking`.
    QHash<QWindow *, QList<QWindow *>> liesOver;
    QList<QWindow *> restored;
    // Every window raised, on its own or above another, in order.
    QList<QWindow *> raised;
};
