#include "LogListDelegate.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int symbolSize = 14;
constexpr int margin = 6;

} // namespace

void LogListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    QStyleOptionViewItem textOption = option;
    initStyleOption(&textOption, index);
    const QIcon symbol = textOption.icon;
    textOption.features &= ~QStyleOptionViewItem::HasDecoration;
    textOption.icon = QIcon();
    textOption.rect.adjust(margin, 0, -(symbolSize + 2 * margin), 0);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    background.features &= ~QStyleOptionViewItem::HasDecoration;
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    style->drawItemText(
        painter, textOption.rect, Qt::AlignVCenter | Qt::AlignLeft, textOption.palette,
        textOption.state & QStyle::State_Enabled,
        textOption.fontMetrics.elidedText(textOption.text, Qt::ElideRight, textOption.rect.width()),
        textOption.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    if (!symbol.isNull()) {
        const QRect symbolRect(option.rect.right() - margin - symbolSize,
                               option.rect.center().y() - symbolSize / 2, symbolSize, symbolSize);
        symbol.paint(painter, symbolRect);
    }
}

// Rows with and without the symbol are equally tall.
QSize LogListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), std::max(option.fontMetrics.height(), symbolSize) + 2 * margin};
}
