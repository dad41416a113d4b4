#include "FakeWindowStacking.h"

void FakeWindowStacking::setPanelHints(QWindow *window)
{
    panels.insert(window);
}

void FakeWindowStacking::raise(QWindow *window)
{
    raiseAbove(window, nullptr);
}

void FakeWindowStacking::activate(QWindow *window)
{
    raise(window);
    active = window;
}

WindowStacking::Coverage FakeWindowStacking::coverage(QWindow *window)
{
    return coverages.value(window, Coverage::visible);
}

void FakeWindowStacking::setKeepAbove(QWindow *window, bool keep)
{
    if (keep)
        keptAbove.insert(window);
    else
        keptAbove.remove(window);
}

void FakeWindowStacking::raiseAbove(QWindow *upper, QWindow *lower)
{
    stacking.removeAll(upper);
    const qsizetype below = stacking.indexOf(lower);
    stacking.insert(below < 0 ? stacking.size() : below + 1, upper);
}
