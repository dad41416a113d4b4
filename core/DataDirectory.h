#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <optional>

// The per-user folder both programs share. Looking at it never creates it; every writer
// of a file in it creates it first, since the user may remove it at any time.
QString dataDirectory();
QString dataFilePath(const QString &fileName);
// The same path in the file system's encoding, for the plain system calls of every decision.
// Spelled once per environment: the name must be a constant, as it is kept by reference.
QByteArray nativeDataFilePath(QLatin1StringView fileName);
void createDataDirectory();
// For a program whose environment is settled: the folder is worked out now and kept, so that
// a decision no longer looks HOME and XDG_DATA_HOME up for every file it checks. Tests that
// move HOME between cases leave it unkept.
void keepDataDirectory();

// What Vellin keeps is its user's alone: the folders it makes are 0700 and its files 0600,
// whatever the umask lets through. Existing ones are left as they are.
void createPrivateFolder(const QString &path);
// An empty file, so that a writer that keeps the mode of the file it replaces keeps 0600.
void createPrivateFile(const QString &path);

// Whole-file helpers: nothing stays open between calls.
std::optional<QByteArray> readWholeFile(const QString &path);
std::optional<QByteArray> readWholeFile(const QByteArray &nativePath);
// The system's description of a failure, as the Store's other writers give theirs.
std::optional<QString> writeFileAtomically(const QString &path, const QByteArray &bytes);
