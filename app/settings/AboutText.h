/*
 * Looks each string up at every call under the fixed context "AboutText", so the words follow the
 * translator installed at that moment and callers need no QObject.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// The words both About windows share.
namespace AboutText {

inline QString summary()
{
    return QCoreApplication::translate("AboutText", "Keeps your daily written logs, one entry a day.");
}

inline QString licence()
{
    return QCoreApplication::translate("AboutText", "Vellin is free software under the GNU General Public "
                                                    "License, version 3 or later (GPL-3.0-or-later).");
}

} // namespace AboutText
