#pragma once

#include "AppConfig.h"

#include <QList>
#include <QString>
#include <optional>

struct DraftSaveResult
{
    // Ordered from best to worst, so that several saves report the worst.
    enum class Outcome
    {
        savedInFolder,
        savedToDesktop,
        failed
    };

    Outcome outcome = Outcome::savedInFolder;
    // The system's reason when the folder is there but could not take the draft;
    // empty when the folder is missing or took it.
    QString folderFailure;

    bool operator==(const DraftSaveResult &) const = default;
};

// Unsent text lives beside the entry files, or on the Desktop when the folder is unusable.
DraftSaveResult saveDraft(const QString &text, const LogConfig &log, const QString &day);
std::optional<QString> readDraft(const LogConfig &log, const QString &day);
bool draftExists(const LogConfig &log, const QString &day);
void removeDraft(const LogConfig &log, const QString &day);
std::optional<QString> draftPath(const LogConfig &log, const QString &day);
// One name per log and day, whatever the log is called, and always a valid file name.
QString desktopDraftPath(const LogConfig &log, const QString &day);
std::optional<QString> readDesktopDraft(const LogConfig &log, const QString &day);
void removeDesktopDraft(const LogConfig &log, const QString &day);
struct DraftFile
{
    QString day;
    QString path;

    bool operator==(const DraftFile &) const = default;
};

// The log's drafts, in its folder and on the Desktop, of the days before the given one:
// no tab shows them, so the user must be told where they are. Newest first.
QList<DraftFile> draftsBefore(const LogConfig &log, const QString &day);
