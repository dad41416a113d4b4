/*
 * Derives shared colours and fonts from a palette or font, and draws the symbols as vector shapes.
 * symbolPixmap prepares a transparent pixmap and a painter scaled to the grid, then passes it to
 * one draw function; symbolIcon wraps the result. Each draw function gets a fresh painter and may
 * leave its pen, brush or composition mode changed.
 */
#include "VellinStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QWidget>

namespace {

// Every symbol is drawn on a square of this many units, scaled to the size asked for.
constexpr qreal grid = 32;

void drawGear(QPainter &painter, const QColor &color)
{
    const QPointF centre(grid / 2, grid / 2);
    QPainterPath gear;
    constexpr int teeth = 8;
    for (int tooth = 0; tooth < teeth; ++tooth) {
        QPainterPath toothPath;
        // The tooth points up from the origin, spanning 7 to 15 units from it. The ring's radius
        // of 11 overlaps its inner 4 units, so no gap shows between them.
        toothPath.addRoundedRect(QRectF(-3.2, -15, 6.4, 8), 1.5, 1.5);
        QTransform transform;
        transform.translate(centre.x(), centre.y());
        // Qt applies the later call first: the tooth turns about the origin in steps of 45°, then
        // moves to the centre. In the other order it would swing about the grid's corner.
        transform.rotate(tooth * 360.0 / teeth);
        // Merged rather than added, since overlapping shapes in one path would cancel out under
        // the default odd-even fill.
        gear = gear.united(transform.map(toothPath));
    }
    QPainterPath ring;
    ring.addEllipse(centre, 11, 11);
    gear = gear.united(ring);
    QPainterPath hole;
    hole.addEllipse(centre, 4.5, 4.5);
    painter.fillPath(gear.subtracted(hole), color);
}

void drawDocument(QPainter &painter, const QColor &color)
{
    painter.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(19, 3);
    page.lineTo(26, 10);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    // A second subpath draws the folded corner. The painter has no brush yet, so the page stays
    // hollow.
    page.moveTo(19, 3);
    page.lineTo(19, 10);
    page.lineTo(26, 10);
    painter.drawPath(page);
    for (const int y : {15, 20, 25}) {
        painter.drawLine(QPointF(11, y), QPointF(22, y));
    }
}

void drawInfo(QPainter &painter, const QColor &color)
{
    painter.setPen(QPen(color, 2.4));
    painter.drawEllipse(QPointF(16, 16), 13, 13);
    painter.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 14.5), QPointF(16, 23));
    // The round cap turns this point into a dot as wide as the stroke, 3.2 units.
    painter.drawPoint(QPointF(16, 9.5));
}

void drawWarning(QPainter &painter, const QColor &color)
{
    QPainterPath triangle;
    triangle.moveTo(16, 3);
    triangle.lineTo(30, 28);
    triangle.lineTo(2, 28);
    triangle.closeSubpath();
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(triangle);
    // The exclamation mark is cut out, so it reads on any background below.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::black, 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 11), QPointF(16, 19));
    painter.drawPoint(QPointF(16, 24));
}

} // namespace

// A lightness of exactly 0.5 counts as light.
bool VellinStyle::isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

// Works per channel: 0.2 and 0.8 at 0.25 give 0.2 + 0.6 × 0.25 = 0.35. The result is opaque, as
// the alpha of both colours is ignored. Keep the amount within 0 to 1, or a channel can leave the
// valid range.
QColor VellinStyle::mix(const QColor &base, const QColor &over, qreal amount)
{
    const auto channel = [amount](qreal below, qreal above) { return below + (above - below) * amount; };
    return QColor::fromRgbF(channel(base.redF(), over.redF()), channel(base.greenF(), over.greenF()),
                            channel(base.blueF(), over.blueF()));
}

// The light scheme takes a deep orange, as caption text on a light window needs 4.5:1.
QColor VellinStyle::orange(const QPalette &palette)
{
    return isDark(palette) ? QColor(0xff, 0x9f, 0x0a) : QColor(0xa6, 0x53, 0x00);
}

QColor VellinStyle::secondaryText(const QPalette &palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.6);
    return color;
}

QColor VellinStyle::controlOutline(const QPalette &palette)
{
    return mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.5);
}

// Expects a font sized in points, since one sized in pixels reports a point size of -1. A 10 pt
// font becomes 8.5 pt.
QFont VellinStyle::captionFont(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// The colour goes into the Window role, which auto-fill paints; child widgets inherit that role
// too, so isDark on their palettes follows it.
void VellinStyle::fillBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QPixmap VellinStyle::symbolPixmap(Symbol symbol, int size, const QColor &color, qreal devicePixelRatio)
{
    // Size 16 at ratio 2 gives 32 × 32 real pixels. With the ratio set before the painter opens,
    // drawing uses logical units, and the scale of 16 / 32 = 0.5 fits the grid to them.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined, and the warning's cut-out needs an alpha channel to
    // clear.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / grid, size / grid);
    switch (symbol) {
    case Symbol::gear:
        drawGear(painter, color);
        break;
    case Symbol::document:
        drawDocument(painter, color);
        break;
    case Symbol::info:
        drawInfo(painter, color);
        break;
    case Symbol::warning:
        drawWarning(painter, color);
        break;
    }
    return pixmap;
}

QIcon VellinStyle::symbolIcon(Symbol symbol, const QColor &color)
{
    return QIcon(symbolPixmap(symbol, grid, color, 1));
}
