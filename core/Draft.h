#pragma once

#include "AppConfig.h"

#include <QString>
#include <optional>

enum class DraftSaveResult
{
    savedInFolder,
    savedToDesktop,
    failed
};

// Unsent text lives beside the entry files, or on the Desktop when the folder is unusable.
DraftSaveResult saveDraft(const QString &text, const LogConfig &log, const QString &day);
std::optional<QString> readDraft(const LogConfig &log, const QString &day);
bool draftExists(const LogConfig &log, const QString &day);
void removeDraft(const LogConfig &log, const QString &day);
std::optional<QString> draftPath(const LogConfig &log, const QString &day);
QString desktopDraftPath(const LogConfig &log, const QString &day);
