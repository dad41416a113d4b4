/*
 * Paints one tab of the strip and works out how wide it wants to be. setContent stores the tab,
 * its day label and the selected flag, and later calls read those members, so nothing is passed at
 * paint time. sizeHint, nameSpace and paintEvent share the same paddings, marker width and
 * rounding, and a change to one of them has to be made in the others too. When the tab is narrower
 * than its hint, the name gives up the space and the day does not.
 */
#include "PromptTabButton.h"

#include "AccessibleButton.h"
#include "PromptStyle.h"
#include "VellinStyle.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

using namespace Qt::StringLiterals;

PromptTabButton::PromptTabButton(QWidget *parent) : QAbstractButton(parent)
{
    AccessibleButton::expose(this, QAccessible::PageTab);
    setFont(PromptStyle::callout());
    setFocusPolicy(Qt::TabFocus);
    setCheckable(true);
}

void PromptTabButton::setContent(const PromptTab &tab, const QString &dayLabel, bool isSelected)
{
    m_tab = tab;
    m_dayLabel = dayLabel;
    m_selected = isSelected;
    setChecked(isSelected);
    setAccessibleName(tab.logName + u' ' + dayText());
    // A missing folder wins over an owed entry here, in markerWidth and in paintEvent, so the
    // spoken state matches the marker drawn.
    setAccessibleDescription(tab.folderMissing ? tr("Folder not found")
                             : tab.owed        ? tr("Entry owed")
                                               : QString());
    updateGeometry();
    update();
}

QString PromptTabButton::dayText() const
{
    return u"· "_s + m_dayLabel;
}

int PromptTabButton::triangleSize() const
{
    return QFontMetrics(PromptStyle::caption()).height();
}

int PromptTabButton::markerWidth() const
{
    // The gap after the marker is included, so a tab without one starts its name right at the
    // padding; a dot takes 6 + 5 = 11.
    if (m_tab.folderMissing)
        return triangleSize() + spacing;
    if (m_tab.owed)
        return dotSize + spacing;
    return 0;
}

QSize PromptTabButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up, so that a name that fits is never shortened by rounding.
    const int natural = padding + markerWidth() + qCeil(metrics.horizontalAdvance(m_tab.logName)) + spacing +
                        qCeil(metrics.horizontalAdvance(dayText())) + padding;
    // The cap suits a 10 pt font and widens with a larger one, so that a large font does
    // not cut names short while the strip has room.
    const qreal fontGrowth = std::max(1.0, QFontInfo(font()).pointSizeF() / 10.0);
    // At 12 pt the cap is 190 * 1.2 = 228; at 10 pt or less it stays 190, which keeps it above the
    // minimum, as std::clamp requires.
    const int maximum = qCeil(maximumTabWidth * fontGrowth);
    return {std::clamp(natural, minimumTabWidth, maximum), tabHeight};
}

int PromptTabButton::nameSpace() const
{
    const QFontMetricsF metrics(font());
    const int daySpace = qCeil(metrics.horizontalAdvance(dayText()));
    // At the natural width this leaves the rounded-up name width, so nothing is cut. A 70 wide tab
    // with a 41 wide day would leave 70 - 28 - 5 - 41 = -4, hence the floor at zero.
    return std::max(0, width() - 2 * padding - markerWidth() - spacing - daySpace);
}

QString PromptTabButton::drawnName() const
{
    return QFontMetricsF(font()).elidedText(m_tab.logName, Qt::ElideRight, nameSpace());
}

void PromptTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = tabHeight / 2.0;
    const QColor orange = VellinStyle::orange(palette());
    // Laid out left to right, and mirrored in a right-to-left language.
    const auto visual = [this](QRectF logical) {
        // In a tab 100 wide, a dot at 14 to 20 moves to 80 to 86.
        if (layoutDirection() == Qt::RightToLeft)
            logical.moveRight(width() - logical.left());
        return logical;
    };
    int x = padding;
    if (m_tab.folderMissing) {
        const int size = triangleSize();
        painter.drawPixmap(
            visual(QRectF(x, middle - size / 2.0, size, size)).topLeft(),
            VellinStyle::symbolPixmap(VellinStyle::Symbol::warning, size, orange, devicePixelRatioF()));
    } else if (m_tab.owed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(orange);
        painter.drawEllipse(visual(QRectF(x, middle - dotSize / 2.0, dotSize, dotSize)));
    }
    x += markerWidth();

    const QFontMetricsF metrics(font());
    const QString name = drawnName();
    painter.setPen(m_selected ? PromptStyle::primary(palette()) : VellinStyle::secondaryText(palette()));
    painter.drawText(visual(QRectF(x, 0, width() - x, tabHeight)), Qt::AlignLeft | Qt::AlignVCenter, name);
    // Advances by the name as drawn, so the day follows directly after a shortened name.
    x += qCeil(metrics.horizontalAdvance(name)) + spacing;
    painter.drawText(visual(QRectF(x, 0, width() - x, tabHeight)), Qt::AlignLeft | Qt::AlignVCenter,
                     dayText());

    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // The owed dot leaves an orange brush behind, which would otherwise fill the focus ring
        // and cover the text.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 4.5, -2.5, -4.5), 4, 4);
    }
}
