/*
 * Keeps the whole text in m_fullText and gives QLabel just the part that fits. The shown part is
 * worked out again whenever the text, the width or the font changes. Size hints must come from
 * m_fullText and not from text(), or a label once shortened would never ask for its room back.
 */
#include "TrailingElidedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QtMath>

using namespace Qt::StringLiterals;

TrailingElidedLabel::TrailingElidedLabel(QWidget *parent) : QLabel(parent)
{
    // Plain text keeps markup characters literal, so that what is measured is what is drawn.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TrailingElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    setAccessibleName(text);
    // Called explicitly because two long texts can shorten to the same shown text, while the width
    // asked for still differs.
    updateGeometry();
    elide();
}

QString TrailingElidedLabel::fullText() const
{
    return m_fullText;
}

QSize TrailingElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Rounded up, so that a label given all it asks for shows all of its text.
    const int textWidth = qCeil(QFontMetricsF(font()).horizontalAdvance(m_fullText));
    return {textWidth + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

// Room for the ellipsis alone is enough, which lets a layout squeeze the label far below its size
// hint.
QSize TrailingElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(u"…"_s) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void TrailingElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void TrailingElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elide();
    }
}

void TrailingElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, contentsRect().width());
    setText(shown);
    // Empty when everything fits, which also removes a tooltip left from a narrower size.
    const QString whole = shown == m_fullText ? QString() : m_fullText;
    setToolTip(whole);
    setAccessibleDescription(whole);
}
