/*
 * Adjusts the base style in two places and passes the rest through: it enlarges push buttons and
 * draws an outline over check box squares. In both, the base style does its work first, so its
 * result is the starting point.
 */
#include "WidgetStyle.h"

#include "VellinStyle.h"

#include <QPainter>
#include <QStyleOption>

WidgetStyle::WidgetStyle(QStyle *base) : QProxyStyle(base)
{
}

QSize WidgetStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                    const QWidget *widget) const
{
    const QSize size = QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    if (type != CT_PushButton)
        return size;
    // A line's height on either side of the label, and half of one above and below it.
    const int lineHeight = option->fontMetrics.height();
    // Sets a lower bound, so a roomier base style keeps its size. With a line height of 16,
    // contents of 60 × 16 need at least 92 × 32; a base size of 80 × 34 becomes 92 × 34.
    return size.expandedTo(QSize(contentsSize.width() + 2 * lineHeight, contentsSize.height() + lineHeight));
}

void WidgetStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool focusShown =
        option->state.testFlag(State_HasFocus) && option->state.testFlag(State_KeyboardFocusChange);
    // When keyboard focus is shown, the base style's drawing is left as it is.
    if (element != PE_IndicatorCheckBox || focusShown)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(VellinStyle::controlOutline(option->palette));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel line on pixel centres, keeping it crisp and inside
    // the square.
    painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}
