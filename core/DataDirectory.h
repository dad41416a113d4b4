#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The per-user folder both programs share. Looking at it never creates it; every writer
// of a file in it creates it first, since the user may remove it at any time.
QString dataDirectory();
QString dataFilePath(const QString &fileName);
void createDataDirectory();

// Whole-file helpers: nothing stays open between calls.
std::optional<QByteArray> readWholeFile(const QString &path);
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorDescription = nullptr);
