#include "Draft.h"

#include "DataDirectory.h"
#include "EntryFile.h"
#include "EventLog.h"
#include "Utf8Text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QUtf8StringView>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Room for the readable part of a Desktop draft's name; with the prefix, an id, the day
// and the extension the name stays far below the 255 bytes that file systems allow.
constexpr qsizetype readableNameBytes = 60;
constexpr qsizetype plainIDLength = 64;

QString draftFileName(const QString &day, const LogConfig &log)
{
    return day + u"_draft."_s + fileExtension(log.format);
}

// Characters that no file system, or only some, take in a name.
bool unfitForFileName(char32_t character)
{
    return character < 0x20 || character == 0x7f || QChar::isSurrogate(character) ||
           QStringView(u"/\\:*?\"<>|").contains(QChar(character));
}

// The log's name as far as it fits, cut between characters as the user sees them.
QString readableName(const QString &name)
{
    QString safe;
    for (const char32_t character : QStringView(name).toUcs4())
        safe += unfitForFileName(character) ? u"-"_s : QString::fromUcs4(&character, 1);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, safe);
    qsizetype end = 0;
    qsizetype bytes = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        bytes += QStringView(safe).mid(end, next - end).toUtf8().size();
        if (bytes > readableNameBytes)
            break;
        end = next;
    }
    return safe.left(end);
}

// Ids that Vellin makes are upper-case UUIDs and go in as they are. A hand-edited id
// that could not is replaced by its digest, marked with "~" so that it never equals an
// id taken as it is.
QString idForFileName(const QString &id)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_-]+$"_s);
    if (id.size() <= plainIDLength && plain.match(id).hasMatch())
        return id;
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256);
    return u'~' + QString::fromLatin1(digest.toHex().left(16));
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// What ends every Desktop draft name of the log, before the day.
QString desktopNameTail(const LogConfig &log)
{
    return u'-' + idForFileName(log.id) + u'-';
}

std::optional<QString> readDraftFile(const QString &path)
{
    const auto bytes = readWholeFile(path);
    // A draft cut inside a character is damaged, not shorter: read back shortened,
    // the next save would overwrite the rest for good.
    if (!bytes || !QUtf8StringView(*bytes).isValidUtf8())
        return std::nullopt;
    return textFromUtf8(*bytes);
}

// The day of a draft name such as 2024-03-05_draft.md, when the name ends that way.
QString dayOfDraftName(const QString &name, const QString &extension)
{
    static const QRegularExpression draftName(u"([0-9]{4}-[0-9]{2}-[0-9]{2})_draft\\.([A-Za-z]+)$"_s);
    const QRegularExpressionMatch match = draftName.match(name);
    return match.hasMatch() && match.captured(2) == extension ? match.captured(1) : QString();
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
    const QString name = readableName(log.name);
    const QString prefix = name.isEmpty() ? u"Vellin"_s : u"Vellin-"_s + name;
    return desktopFolder() + u'/' + prefix + desktopNameTail(log) + draftFileName(day, log);
}

DraftSaveResult saveDraft(const QString &text, const LogConfig &log, const QString &day)
{
    const QByteArray bytes = text.toUtf8();
    QString folderFailure;
    if (const std::optional<StoreError> problem = folderProblem(log)) {
        folderFailure = problem->reason;
    } else {
        const std::optional<QString> error = writeFileAtomically(*draftPath(log, day), bytes);
        if (!error)
            return {DraftSaveResult::Outcome::savedInFolder, QString()};
        EventLog::append(u"[draft] folder write failed: "_s + *error);
        folderFailure = *error;
    }
    const std::optional<QString> error = writeFileAtomically(desktopDraftPath(log, day), bytes);
    if (!error)
        return {DraftSaveResult::Outcome::savedToDesktop, folderFailure};
    EventLog::append(u"[draft] desktop write failed: "_s + *error);
    return {DraftSaveResult::Outcome::failed, folderFailure};
}

std::optional<QString> readDraft(const LogConfig &log, const QString &day)
{
    const auto path = draftPath(log, day);
    if (!path)
        return std::nullopt;
    return readDraftFile(*path);
}

std::optional<QString> readDesktopDraft(const LogConfig &log, const QString &day)
{
    return readDraftFile(desktopDraftPath(log, day));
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

void removeDesktopDraft(const LogConfig &log, const QString &day)
{
    QFile::remove(desktopDraftPath(log, day));
}

QList<DraftFile> draftsBefore(const LogConfig &log, const QString &day)
{
    const QString extension = fileExtension(log.format);
    QList<DraftFile> found;
    if (const auto folder = log.resolvedFolder()) {
        const QStringList names = QDir(*folder).entryList({u"*_draft."_s + extension}, QDir::Files);
        for (const QString &name : names) {
            const QString draftDay = dayOfDraftName(name, extension);
            if (name == draftDay + u"_draft."_s + extension && draftDay < day)
                found.append({draftDay, *folder + u'/' + name});
        }
    }
    const QString tail = desktopNameTail(log);
    const QStringList names =
        QDir(desktopFolder()).entryList({u"Vellin-*_draft."_s + extension}, QDir::Files);
    for (const QString &name : names) {
        const QString draftDay = dayOfDraftName(name, extension);
        if (!draftDay.isEmpty() && name.endsWith(tail + draftDay + u"_draft."_s + extension) &&
            draftDay < day)
            found.append({draftDay, desktopFolder() + u'/' + name});
    }
    std::sort(found.begin(), found.end(), [](const DraftFile &a, const DraftFile &b) {
        return std::pair(a.day, a.path) > std::pair(b.day, b.path);
    });
    return found;
}
