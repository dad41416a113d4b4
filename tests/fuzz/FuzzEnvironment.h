#pragma once

#include <QByteArray>
#include <QString>

// Gives a fuzzer its own HOME and XDG folders, made once per process, and small
// file helpers that work on names as the file system spells them.
namespace FuzzEnvironment {

QString setUp();
void writeFile(const QByteArray &path, const QByteArray &bytes);
// Empties a folder, including names that are not valid UTF-8 and FIFOs.
void clearFolder(const QByteArray &folder);

} // namespace FuzzEnvironment
