/*
 * Searches a widget tree by exact text and tells whether a widget is on screen. A failed search
 * gives a null pointer, which showing takes as not visible.
 */
#include "WidgetLookup.h"

namespace WidgetLookup {

QAbstractButton *button(QWidget *root, const QString &text)
{
    for (QAbstractButton *candidate : root->findChildren<QAbstractButton *>()) {
        // The text includes any mnemonic mark: a button set up as "&Save" is not found as "Save".
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

QLabel *label(QWidget *root, const QString &text)
{
    for (QLabel *candidate : root->findChildren<QLabel *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

bool showing(const QWidget *widget)
{
    // isVisibleTo leaves the window's own state out, hence the separate check on the window.
    return widget && widget->isVisibleTo(widget->window()) && widget->window()->isVisible();
}

} // namespace WidgetLookup
