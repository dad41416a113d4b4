/*
 * Traces the tab's outline clockwise from its lower left foot, with quadratic curves at the
 * corners.
 */
#include "ChromeTabShape.h"

QPainterPath ChromeTabShape::path(const QRectF &rect) const
{
    const qreal left = rect.left();
    const qreal right = rect.right();
    const qreal top = rect.top();
    const qreal bottom = rect.bottom();

    // The feet reach beyond the rectangle: with a flare of 8, one 100 wide gives an outline 116
    // wide.
    QPainterPath outline({left - flare, bottom});
    outline.quadTo({left, bottom}, {left, bottom - flare});
    outline.lineTo(left, top + corner);
    outline.quadTo({left, top}, {left + corner, top});
    outline.lineTo(right - corner, top);
    outline.quadTo({right, top}, {right, top + corner});
    outline.lineTo(right, bottom - flare);
    outline.quadTo({right, bottom}, {right + flare, bottom});
    outline.closeSubpath();
    outline.setFillRule(Qt::WindingFill);
    return outline;
}
