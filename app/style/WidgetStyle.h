#pragma once

#include <QProxyStyle>

// Vellin's amendments to whatever widget style the desktop gives: push buttons take their room
// from the font, so that none is cramped at any size, and a check box square is outlined
// strongly enough to be found on a dark group box.
class WidgetStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps the given style, or the application's own when none is given.
    explicit WidgetStyle(QStyle *base = nullptr);

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};
