/*
 * Paints a checkable sidebar row by hand: a highlight when checked, then the symbol, the title and
 * the focus frame. The size hint and the painting share the constants below, so a change to one of
 * them moves both. Colours are taken from the palette at each paint, so nothing has to be
 * refreshed when it changes.
 */
#include "SidebarButton.h"

#include "AccessibleButton.h"
#include "SettingsStyle.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 7;
constexpr int symbolFrame = 20;
constexpr int symbolSize = 16;
constexpr int spacing = 10;
constexpr qreal cornerRadius = 8;

} // namespace

SidebarButton::SidebarButton(const QString &title, VellinStyle::Symbol symbol, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    // Done first, because setting the name can already make Qt create the accessible interface,
    // which must find the role in place.
    AccessibleButton::expose(this, QAccessible::PageTab);
    setText(title);
    setAccessibleName(title);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// For a title 50 wide and 17 high, the width is 20 + 20 + 10 + 50 = 100 and the height is max(17,
// 20) + 14 = 34. The symbol's frame thus sets the least height for small fonts.
QSize SidebarButton::sizeHint() const
{
    const int textHeight = fontMetrics().height();
    const int width = horizontalPadding * 2 + symbolFrame + spacing + fontMetrics().horizontalAdvance(text());
    return {width, std::max(textHeight, symbolFrame) + verticalPadding * 2};
}

void SidebarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = SettingsStyle::color(SettingsStyle::Tone::primary, palette());
    if (isChecked()) {
        QColor highlight = primary;
        highlight.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlight);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
    const QColor symbolColor =
        isChecked() ? primary : SettingsStyle::color(SettingsStyle::Tone::secondary, palette());
    // Laid out left to right, and mirrored in a right-to-left language.
    const QRect symbolRect = QStyle::visualRect(layoutDirection(), rect(),
                                                QRect(horizontalPadding + (symbolFrame - symbolSize) / 2,
                                                      (height() - symbolSize) / 2, symbolSize, symbolSize));
    VellinStyle::symbolIcon(m_symbol, symbolColor).paint(&painter, symbolRect);
    // The title starts at 10 + 20 + 10 = 40 from the leading edge, whatever the symbol's own width
    // within its frame.
    const QRect textRect = QStyle::visualRect(
        layoutDirection(), rect(),
        rect().adjusted(horizontalPadding + symbolFrame + spacing, 0, -horizontalPadding, 0));
    // Needed again after the highlight, which leaves the painter without a pen; text drawn so
    // would not appear.
    painter.setPen(primary);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Replaces the full rectangle that initFrom has set, so that the frame lies one pixel
        // inside the row.
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
