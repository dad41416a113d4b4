/*
 * Keeps one bottom-to-top list, which raise and activate change through raiseAbove, and works out
 * coverage from it unless the test has set an answer.
 */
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

WindowStacking::Coverage FakeWindowStacking::coverage(QWindow *window, const QList<QWindow *> &meantAbove)
{
    if (coverages.contains(window))
        return coverages.value(window);
    // A window never raised gets -1, so any raised window lying over it counts as above.
    const qsizetype position = stacking.indexOf(window);
    for (QWindow *over : liesOver.value(window)) {
        if (!meantAbove.contains(over) && stacking.indexOf(over) > position)
            return Coverage::covered;
    }
    return Coverage::visible;
}

void FakeWindowStacking::restore(QWindow *window)
{
    restored.append(window);
    if (coverages.value(window) == Coverage::hidden)
        coverages.remove(window);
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
    raised.append(upper);
    stacking.removeAll(upper);
    // Looked up after the removal, so the index fits the shortened list: in [A, B, C], raising C
    // above A gives [A, C, B]. An unknown or null lower window puts the upper one on top.
    const qsizetype below = stacking.indexOf(lower);
    stacking.insert(below < 0 ? stacking.size() : below + 1, upper);
}
