#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>

// Finds a window's parts the way a user or a screen reader does, by accessible name or
// by text, so the windows need no accessors for their tests.
namespace WidgetLookup {

template <typename T> T *byName(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>()) {
        if (widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}

QAbstractButton *button(QWidget *root, const QString &text);
QLabel *label(QWidget *root, const QString &text);
// Shown as the user sees it: the widget and every ancestor up to the window are visible.
bool showing(const QWidget *widget);

} // namespace WidgetLookup
