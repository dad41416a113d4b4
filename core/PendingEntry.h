#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A submit in flight, kept in pending.json from just before its block is appended
// until its completion is saved. A submit cut short by a crash or a full data folder
// is finished from it later instead of being written a second time.
struct PendingEntry
{
    QString logID;
    QString day;
    QByteArray path;   // the day's file as the file system spells it
    qint64 offset = 0; // its size before the append: 0 for a new file
    qint64 length = 0;
    QByteArray digest;     // SHA-256 of the bytes appended, hex
    QByteArray textDigest; // SHA-256 of the submitted text, hex
    QString draftPath;     // the draft when the submit began, empty when there was none
    QByteArray draftDigest;

    bool operator==(const PendingEntry &) const = default;
};

QByteArray sha256(const QByteArray &bytes);

QByteArray encodePendingEntry(const PendingEntry &entry);
std::optional<PendingEntry> decodePendingEntry(const QByteArray &bytes);

std::optional<PendingEntry> loadPendingEntry();
// The system's reason when it could not be saved.
std::optional<QString> savePendingEntry(const PendingEntry &entry);
void removePendingEntry();

// Whether its bytes stand at its offset in its file: the append went through whole.
bool isAppended(const PendingEntry &entry);
// Removes the draft the submit began with, never one saved since. Returns whether it did.
bool removeSubmittedDraft(const PendingEntry &entry);
