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
QByteArray nativeDataFilePath(QLatin1StringView fileName);
void createDataDirectory();

// Whole-file helpers: nothing stays open between calls.
std::optional<QByteArray> readWholeFile(const QString &path);
std::optional<QByteArray> readWholeFile(const QByteArray &nativePath);
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorDescription = nullptr);
