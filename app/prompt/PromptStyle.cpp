#include "PromptStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace PromptStyle {

namespace {

QFont scaled(qreal factor, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QColor over(const QColor &base, const QColor &layer, qreal opacity)
{
    const auto mix = [opacity](qreal below, qreal above) { return below * (1 - opacity) + above * opacity; };
    return QColor::fromRgbF(mix(base.redF(), layer.redF()), mix(base.greenF(), layer.greenF()),
                            mix(base.blueF(), layer.blueF()));
}

} // namespace

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

QFont callout()
{
    return scaled(1.0);
}

QFont caption()
{
    return scaled(0.9);
}

QFont caption2()
{
    return scaled(0.85);
}

QFont headline()
{
    return scaled(1.1, QFont::DemiBold);
}

QFont editor()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QColor primary(const QPalette &palette)
{
    return palette.color(QPalette::WindowText);
}

QColor secondary(const QPalette &palette)
{
    return withAlpha(palette.color(QPalette::WindowText), isDark(palette) ? 0.55 : 0.5);
}

QColor orange(const QPalette &palette)
{
    return isDark(palette) ? QColor(0xff, 0x9f, 0x0a) : QColor(0xff, 0x95, 0x00);
}

// A light grey reads softly on the dark page but would all but vanish on the
// white one, so the light scheme takes the mirrored dark grey.
QColor editorText(bool dark)
{
    const qreal level = dark ? 0.78 : 0.22;
    return QColor::fromRgbF(level, level, level);
}

QColor tabStrip(const QColor &editorColor, bool dark)
{
    return over(editorColor, Qt::black, dark ? 0.35 : 0.08);
}

QPixmap warningTriangle(int size, const QColor &color, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath triangle;
    triangle.moveTo(s / 2, s * 0.06);
    triangle.lineTo(s * 0.98, s * 0.92);
    triangle.lineTo(s * 0.02, s * 0.92);
    triangle.closeSubpath();
    painter.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(triangle);
    // The exclamation mark is cut out, so it shows whatever lies below.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(s * 0.45, s * 0.33, s * 0.1, s * 0.33), s * 0.05, s * 0.05);
    painter.drawEllipse(QPointF(s / 2, s * 0.78), s * 0.065, s * 0.065);
    return pixmap;
}

QIcon gear(int size, const QColor &color)
{
    constexpr int teeth = 8;
    constexpr qreal devicePixelRatio = 2;
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    const qreal outer = size * 0.47;
    const qreal inner = size * 0.36;
    QPainterPath wheel;
    for (int step = 0; step < teeth * 4; ++step) {
        const qreal angle = (step - 0.5) * M_PI / (teeth * 2);
        const qreal radius = (step % 4 < 2) ? outer : inner;
        const QPointF point = centre + QPointF(qCos(angle), qSin(angle)) * radius;
        step == 0 ? wheel.moveTo(point) : wheel.lineTo(point);
    }
    wheel.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, size * 0.15, size * 0.15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(wheel.subtracted(hole));
    return QIcon(pixmap);
}

} // namespace PromptStyle
