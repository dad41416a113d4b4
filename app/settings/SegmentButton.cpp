/*
 * Draws a checkable push button that the style paints while unchecked and that gets a flat
 * highlight fill, with the style's own label and focus frame on top, while checked.
 */
#include "SegmentButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

SegmentButton::SegmentButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setCheckable(true);
}

void SegmentButton::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QStylePainter painter(this);
    if (!isChecked()) {
        painter.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    // Filled flat like a selected list row, since a style's gradient would pale the
    // highlight behind the highlighted text.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor fill = palette().color(group, QPalette::Highlight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fill.darker(130));
    painter.setBrush(fill);
    // The half-pixel inset puts the thin outline on pixel centres, so antialiasing does not smear
    // it over two rows.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    // The style takes the label's colour from this option, so it must be swapped before the label
    // is drawn.
    option.palette.setColor(QPalette::ButtonText, palette().color(group, QPalette::HighlightedText));
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
