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
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QIcon symbol = item.icon;
    const QString name = item.text;
    // The style draws the row's background and selection; name and symbol are placed here.
    item.text.clear();
    item.icon = QIcon();
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect nameRect = option.rect.adjusted(margin, 0, -(symbolSize + 2 * margin), 0);
    style->drawItemText(painter, nameRect, Qt::AlignVCenter | Qt::AlignLeft, item.palette,
                        item.state & QStyle::State_Enabled,
                        item.fontMetrics.elidedText(name, Qt::ElideRight, nameRect.width()),
                        item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    if (!symbol.isNull()) {
        const QRect symbolRect(option.rect.right() - margin - symbolSize,
                               option.rect.center().y() - symbolSize / 2, symbolSize, symbolSize);
        symbol.paint(painter, symbolRect);
    }
}

// Rows with and without the symbol are equally tall. The list stretches every row to its
// width and names are elided, so a row asks for no width: a width taken from the list
// would outlast a vertical scroll bar's arrival and bring a horizontal one.
QSize LogListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {symbolSize + 2 * margin, std::max(option.fontMetrics.height(), symbolSize) + 2 * margin};
}
