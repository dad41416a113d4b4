#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// A frameless window has no border for the window manager to grab, and its
// content reaches every edge. This lets the user resize it from a thin band
// along its edges anyway, with the matching cursor, through the window manager.
class PanelEdgeResizer : public QObject
{
    Q_OBJECT

public:
    static constexpr int band = 5;

    // Watches the top-level window of `panel`; lives as long as the panel does.
    explicit PanelEdgeResizer(QWidget *panel);

    static Qt::Edges edgesAt(const QPoint &position, const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCursorFor(Qt::Edges edges, const QPoint &globalPosition);

    QWidget *m_panel;
    Qt::Edges m_hovered;
};
