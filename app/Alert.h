#pragma once

#include <QMessageBox>
#include <QStringList>

// The application's modal alerts: a message, an informative text and buttons in the order
// given, the first one the default (answered by Return).
namespace Alert {

// The index of the button the user chose; the last one when the alert was closed otherwise.
int show(QMessageBox::Icon icon, const QString &message, const QString &informative,
         const QStringList &buttons);

} // namespace Alert
