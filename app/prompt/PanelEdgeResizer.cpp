/*
 * Filters the events of the panel's native window, ahead of the widgets inside it. Each mouse
 * position is turned into a set of edges; an empty set lets the event through to the content, any
 * other picks the cursor or starts a resize by the window manager. The edges last shown are
 * remembered, so the cursor is set only when they change.
 */
#include "PanelEdgeResizer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Top left and bottom right agree on both tests and get the falling diagonal; top right
        // and bottom left differ and get the rising one.
        const bool falling = (edges & Qt::TopEdge) == bool(edges & Qt::LeftEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

PanelEdgeResizer::PanelEdgeResizer(QWidget *panel) : QObject(panel), m_panel(panel)
{
    // The native window must exist by now, so the panel creates it before making this object.
    panel->windowHandle()->installEventFilter(this);
}

Qt::Edges PanelEdgeResizer::edgesAt(const QPoint &position, const QSize &size)
{
    Qt::Edges edges;
    if (position.x() < band)
        edges |= Qt::LeftEdge;
    // With a band of 5 and a width of 520, x from 0 to 4 is the left edge and 515 to 519 the
    // right.
    if (position.x() >= size.width() - band)
        edges |= Qt::RightEdge;
    if (position.y() < band)
        edges |= Qt::TopEdge;
    if (position.y() >= size.height() - band)
        edges |= Qt::BottomEdge;
    return edges;
}

bool PanelEdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = static_cast<QWindow *>(watched);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A drag begun in the content, such as selecting text, keeps its moves even across the
        // band.
        if (mouse->buttons() != Qt::NoButton)
            return false;
        const Qt::Edges edges = edgesAt(mouse->position().toPoint(), window->size());
        showCursorFor(edges, mouse->globalPosition().toPoint());
        // Moves in the band are kept from the content, which could otherwise react to a pointer
        // that is there to resize.
        return edges != Qt::Edges();
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges = edgesAt(mouse->position().toPoint(), window->size());
        if (mouse->button() != Qt::LeftButton || edges == Qt::Edges())
            return false;
        window->startSystemResize(edges);
        return true;
    }
    case QEvent::Leave:
        // Forgets the edges, so that coming back over the same one sets its cursor again.
        showCursorFor({}, {});
        return false;
    default:
        return false;
    }
}

void PanelEdgeResizer::showCursorFor(Qt::Edges edges, const QPoint &globalPosition)
{
    if (edges == m_hovered)
        return;
    m_hovered = edges;
    QWindow *window = m_panel->windowHandle();
    if (edges != Qt::Edges()) {
        window->setCursor(cursorFor(edges));
        return;
    }
    // Back over the content: the widget below decides, as it would have.
    const QWidget *below = QApplication::widgetAt(globalPosition);
    // With no widget of this application at that point, the panel's own cursor is used.
    window->setCursor(below ? below->cursor() : m_panel->cursor());
}
