#include "SettingsStyle.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

const char *const toneProperty = "vellinTone";
constexpr int symbolSize = 32;

QColor blend(const QColor &base, const QColor &over, qreal amount)
{
    return QColor::fromRgbF(base.redF() + (over.redF() - base.redF()) * amount,
                            base.greenF() + (over.greenF() - base.greenF()) * amount,
                            base.blueF() + (over.blueF() - base.blueF()) * amount);
}

void drawGear(QPainter &painter, const QColor &color)
{
    const QPointF centre(symbolSize / 2.0, symbolSize / 2.0);
    QPainterPath gear;
    constexpr int teeth = 8;
    for (int tooth = 0; tooth < teeth; ++tooth) {
        QPainterPath toothPath;
        toothPath.addRoundedRect(QRectF(-3.2, -15, 6.4, 8), 1.5, 1.5);
        QTransform transform;
        transform.translate(centre.x(), centre.y());
        transform.rotate(tooth * 360.0 / teeth);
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
    painter.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 11), QPointF(16, 19));
    painter.drawPoint(QPointF(16, 24));
}

} // namespace

bool SettingsStyle::isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor SettingsStyle::color(Tone tone, const QPalette &palette)
{
    const bool dark = isDark(palette);
    switch (tone) {
    case Tone::primary:
        return palette.color(QPalette::WindowText);
    case Tone::secondary:
        return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.62);
    case Tone::red:
        return dark ? QColor(0xff, 0x6b, 0x62) : QColor(0xc6, 0x28, 0x28);
    case Tone::orange:
        return dark ? QColor(0xff, 0xa4, 0x3a) : QColor(0xd9, 0x6c, 0x00);
    }
    return palette.color(QPalette::WindowText);
}

QColor SettingsStyle::sidebarColor(const QPalette &palette)
{
    return blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.06);
}

QFont SettingsStyle::captionFont(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

QFont SettingsStyle::title2Font(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 1.55);
    font.setBold(true);
    return font;
}

QFont SettingsStyle::title3Font(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    return font;
}

QLabel *SettingsStyle::label(const QString &text, Tone tone, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    setTone(label, tone);
    return label;
}

QLabel *SettingsStyle::note(const QString &text, QWidget *parent)
{
    QLabel *label = caption(text, Tone::secondary, parent);
    label->setWordWrap(true);
    return label;
}

QLabel *SettingsStyle::caption(const QString &text, Tone tone, QWidget *parent)
{
    QLabel *captionLabel = label(text, tone, parent);
    captionLabel->setFont(captionFont(captionLabel->font()));
    return captionLabel;
}

void SettingsStyle::setTone(QLabel *label, Tone tone)
{
    label->setProperty(toneProperty, static_cast<int>(tone));
    QPalette palette = label->palette();
    // Derived from the application palette, never from the label's own, which this
    // very call has already tinted.
    palette.setColor(QPalette::WindowText, color(tone, QGuiApplication::palette()));
    label->setPalette(palette);
}

QGroupBox *SettingsStyle::groupBox(const QString &title, QLayout *content)
{
    auto *box = new QGroupBox(title);
    content->setContentsMargins(6, 6, 6, 6);
    box->setLayout(content);
    return box;
}

void SettingsStyle::restyle(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QVariant tone = label->property(toneProperty);
        if (tone.isValid()) {
            setTone(label, static_cast<Tone>(tone.toInt()));
        }
    }
}

QIcon SettingsStyle::symbol(Symbol symbol, const QColor &color)
{
    QPixmap pixmap(symbolSize, symbolSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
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
    return QIcon(pixmap);
}

QIcon SettingsStyle::warningSymbol(const QPalette &palette)
{
    return symbol(Symbol::warning, color(Tone::orange, palette));
}
