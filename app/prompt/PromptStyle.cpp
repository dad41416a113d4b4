#include "PromptStyle.h"

#include "VellinStyle.h"

#include <QApplication>
#include <QFontDatabase>

namespace PromptStyle {

namespace {

QFont scaled(qreal factor, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont callout()
{
    return scaled(1.0);
}

QFont caption()
{
    return VellinStyle::captionFont(QApplication::font());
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

// A light grey reads softly on the dark page but would all but vanish on the
// white one, so the light scheme takes the mirrored dark grey.
QColor editorText(bool dark)
{
    const qreal level = dark ? 0.78 : 0.22;
    return QColor::fromRgbF(level, level, level);
}

QColor tabStrip(const QColor &editorColor, bool dark)
{
    return VellinStyle::mix(editorColor, Qt::black, dark ? 0.35 : 0.08);
}

} // namespace PromptStyle
