/*
 * Lays a warning symbol beside a caption and derives the look of both from this widget's own font
 * and palette. The constructor and changeEvent both go through restyle, which changes the child
 * labels alone and so doesn't set off this widget's changeEvent again.
 */
#include "WarningCaption.h"

#include "VellinStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

WarningCaption::WarningCaption(const QString &text, Tone tone, QWidget *parent)
    : QWidget(parent), m_tone(tone), m_symbol(new QLabel(this)), m_label(new QLabel(text, this))
{
    m_label->setTextFormat(Qt::PlainText);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_symbol);
    row->addWidget(m_label, 1);
    restyle();
}

void WarningCaption::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        restyle();
}

void WarningCaption::restyle()
{
    // Taken from this widget's font, not the label's: starting from the label's would shrink it at
    // each call, from 10 pt to 8.5 and then 7.2.
    const QFont caption = VellinStyle::captionFont(font());
    m_label->setFont(caption);
    const QColor orange = VellinStyle::orange(palette());
    // Starting from this widget's palette gives the primary tone the ordinary text colour. The
    // symbol stays orange in either tone.
    QPalette labelPalette = palette();
    if (m_tone == Tone::orange)
        labelPalette.setColor(QPalette::WindowText, orange);
    m_label->setPalette(labelPalette);
    m_symbol->setPixmap(VellinStyle::symbolPixmap(
        VellinStyle::Symbol::warning, QFontMetrics(caption).height(), orange, devicePixelRatioF()));
}
