#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The per-user folder both programs share; created on every call.
QString dataDirectory();
QString dataFilePath(const QString &fileName);

// Whole-file helpers: nothing stays open between calls.
std::optional<QByteArray> readWholeFile(const QString &path);
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorDescription = nullptr);
