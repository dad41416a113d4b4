#pragma once

#include <QPainterPath>
#include <QRectF>

// The outline behind the selected tab: rounded at the top, sweeping outwards
// at the bottom so the tab flows into the page below it like a browser tab.
struct ChromeTabShape
{
    qreal corner = 8;
    qreal flare = 8;

    QPainterPath path(const QRectF &rect) const;

    bool operator==(const ChromeTabShape &) const = default;
};
