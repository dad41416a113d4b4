/*
 * Gives chosen buttons their own accessible interface through a factory registered with Qt. The
 * role travels as a dynamic property on the button: expose writes it, and the factory reads it
 * when Qt first asks for the interface. Buttons without the property are left to Qt's other
 * factories.
 */
#include "AccessibleButton.h"

#include <QAbstractButton>

namespace {

constexpr char roleProperty[] = "vellinAccessibleRole";

QAccessibleInterface *exposedButton(const QString &, QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (!button)
        return nullptr;
    const QVariant role = button->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new AccessibleButton(button, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void AccessibleButton::expose(QAbstractButton *button, QAccessible::Role role)
{
    // The static's initialiser runs on the first call alone, so one factory serves all exposed
    // buttons.
    static const bool installed = [] {
        QAccessible::installFactory(exposedButton);
        return true;
    }();
    Q_UNUSED(installed);
    button->setProperty(roleProperty, static_cast<int>(role));
}

AccessibleButton::AccessibleButton(QAbstractButton *button, QAccessible::Role role)
    : QAccessibleWidget(button, role)
{
}

QAbstractButton *AccessibleButton::button() const
{
    // The cast holds because the constructor accepts nothing but a QAbstractButton.
    return static_cast<QAbstractButton *>(widget());
}

QString AccessibleButton::text(QAccessible::Text t) const
{
    const QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty())
        return button()->text().remove(u'&');
    return text;
}

// A page tab reports selection and any other role reports a check mark, both read from isChecked
// at the time of asking, so no copy can go stale.
QAccessible::State AccessibleButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (role() == QAccessible::PageTab) {
        state.selectable = true;
        state.selected = button()->isChecked();
    } else {
        state.checkable = true;
        state.checked = button()->isChecked();
    }
    return state;
}

QStringList AccessibleButton::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

// A press goes through click, so it emits the button's usual signals and does nothing while the
// button is disabled.
void AccessibleButton::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}
