#include "Draft.h"

#include "DataDirectory.h"
#include "EntryFile.h"
#include "EventLog.h"
#include "Utf8Text.h"

#include <QFile>
#include <QStandardPaths>
#include <QUtf8StringView>

using namespace Qt::StringLiterals;

namespace {

QString draftFileName(const QString &day, const LogConfig &log)
{
    return day + u"_draft."_s + fileExtension(log.format);
}

} // namespace

std::optional<QString> draftPath(const LogConfig &log, const QString &day)
{
    const auto folder = log.resolvedFolder();
    if (!folder)
        return std::nullopt;
    return *folder + u'/' + draftFileName(day, log);
}

QString desktopDraftPath(const LogConfig &log, const QString &day)
{
    QString safeName = log.name;
    safeName.replace(u'/', u'-').replace(u':', u'-');
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + u"/Vellin-"_s + safeName +
           u'-' + draftFileName(day, log);
}

DraftSaveResult saveDraft(const QString &text, const LogConfig &log, const QString &day)
{
    const QByteArray bytes = text.toUtf8();
    QString error;
    if (folderIsDirectory(log)) {
        if (writeFileAtomically(*draftPath(log, day), bytes, &error))
            return DraftSaveResult::savedInFolder;
        EventLog::append(u"[draft] folder write failed: "_s + error);
    }
    if (writeFileAtomically(desktopDraftPath(log, day), bytes, &error))
        return DraftSaveResult::savedToDesktop;
    EventLog::append(u"[draft] desktop write failed: "_s + error);
    return DraftSaveResult::failed;
}

std::optional<QString> readDraft(const LogConfig &log, const QString &day)
{
    const auto path = draftPath(log, day);
    if (!path)
        return std::nullopt;
    const auto bytes = readWholeFile(*path);
    // A draft cut inside a character is damaged, not shorter: read back shortened,
    // the next save would overwrite the rest for good.
    if (!bytes || !QUtf8StringView(*bytes).isValidUtf8())
        return std::nullopt;
    return textFromUtf8(*bytes);
}

bool draftExists(const LogConfig &log, const QString &day)
{
    const auto path = draftPath(log, day);
    return path && QFile::exists(*path);
}

void removeDraft(const LogConfig &log, const QString &day)
{
    if (const auto path = draftPath(log, day))
        QFile::remove(*path);
}
