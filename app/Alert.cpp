/*
 * Builds a message box, runs it modally and turns the clicked button back into its place in the
 * given list, which must hold at least one text.
 */
#include "Alert.h"

#include <QPushButton>

namespace Alert {

int show(QMessageBox::Icon icon, const QString &message, const QString &informative,
         const QStringList &buttons)
{
    QMessageBox box(icon, QStringLiteral("Vellin"), message);
    box.setInformativeText(informative);
    QList<QPushButton *> pushButtons;
    for (const QString &text : buttons) {
        const auto role = pushButtons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        pushButtons.append(box.addButton(text, role));
    }
    box.setDefaultButton(pushButtons.constFirst());
    box.setEscapeButton(pushButtons.constLast());
    box.exec();
    const auto chosen = pushButtons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    // With two buttons, a click that matches neither gives 1, just as Escape does.
    return chosen < 0 ? int(buttons.size()) - 1 : int(chosen);
}

} // namespace Alert
