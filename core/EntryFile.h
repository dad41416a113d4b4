#pragma once

#include "AppConfig.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Why an entry could not be written; the description is shown to the user.
struct StoreError
{
    enum class Kind
    {
        noFolder,
        folderMissing,
        folderUnwritable,
        fileError
    };

    Kind kind = Kind::fileError;
    QString description;
    // The system's own words for a folder that is there but cannot be written.
    QString reason;

    static StoreError noFolder();
    static StoreError folderMissing();
    static StoreError folderUnwritable(const QString &reason);
    static StoreError fileError(const QString &description);

    bool operator==(const StoreError &) const = default;
};

// What a write is about to put into the day's file, and where: the file's size before
// the write (0 for a new file) and the bytes that follow it.
struct EntryAppend
{
    QByteArray path;
    qint64 offset = 0;
    QByteArray bytes;
};
// Runs just before the bytes are written; an error stops the write.
using BeforeEntryWrite = std::function<std::optional<StoreError>(const EntryAppend &)>;

// Appends one timestamped block to the day's file; a new file appears atomically,
// an existing one is only ever appended to, and is left as it was when the append fails.
std::optional<StoreError> writeEntry(const QString &text, const QString &day, const LogConfig &log,
                                     const QDateTime &now, const BeforeEntryWrite &beforeWrite = {});
// The day's file as the file system spells its path (its name need not be valid UTF-8).
std::optional<QByteArray> findEntryFile(const QString &folder, const QString &day, const QString &extension);
bool folderIsDirectory(const LogConfig &log);
// Why no new file can be made in the log's folder (noFolder, folderMissing or
// folderUnwritable), or none when one can.
std::optional<StoreError> folderProblem(const LogConfig &log);
QString entryTimestamp(const QString &day, const QDateTime &now);
