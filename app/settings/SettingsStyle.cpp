/*
 * Supplies the settings window's colours, fonts and labels by role. A label's tone is stored on
 * the label itself as a property when setTone colours it, and restyle later walks a widget tree
 * and applies the stored tones again with the new palette. The label makers build on one another,
 * from note through caption to label, so their labels all carry a tone.
 */
#include "SettingsStyle.h"

#include "VellinStyle.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>

using namespace Qt::StringLiterals;

namespace {

// Holds the tone as an int; restyle leaves labels without this property alone.
const char *const toneProperty = "vellinTone";

} // namespace

QColor SettingsStyle::color(Tone tone, const QPalette &palette)
{
    const bool dark = VellinStyle::isDark(palette);
    switch (tone) {
    case Tone::primary:
        return palette.color(QPalette::WindowText);
    case Tone::secondary:
        return VellinStyle::secondaryText(palette);
    case Tone::red:
        // A lighter red on dark backgrounds and a deeper one on light backgrounds, so the text
        // stands out on both.
        return dark ? QColor(0xff, 0x6b, 0x62) : QColor(0xc6, 0x28, 0x28);
    case Tone::orange:
        return VellinStyle::orange(palette);
    }
    return palette.color(QPalette::WindowText);
}

QColor SettingsStyle::sidebarColor(const QPalette &palette)
{
    return VellinStyle::mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.06);
}

QFont SettingsStyle::title2Font(QFont font)
{
    // Needs a font sized in points, since pointSizeF() is -1 for one sized in pixels. A 10 point
    // font becomes 15.5 points.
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
    // Scales the label's own font, so the caption follows the font the label was created with.
    captionLabel->setFont(VellinStyle::captionFont(captionLabel->font()));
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
    // The box takes ownership of the layout and becomes the parent of its widgets; the box itself
    // has no parent until the caller places it.
    box->setLayout(content);
    return box;
}

void SettingsStyle::restyle(QWidget *root)
{
    // Searches all levels below root, but not root itself.
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QVariant tone = label->property(toneProperty);
        if (tone.isValid()) {
            setTone(label, static_cast<Tone>(tone.toInt()));
        }
    }
}
