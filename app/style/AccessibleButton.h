#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

// A checkable button as assistive tools should know it: as a page tab or a radio button
// rather than the check box Qt makes of every checkable button. Selected or checked
// follows the button, and pressing it clicks.
class AccessibleButton : public QAccessibleWidget
{
public:
    // Call before anything asks for the button's accessible interface: Qt keeps the first.
    static void expose(QAbstractButton *button, QAccessible::Role role);

    AccessibleButton(QAbstractButton *button, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};
