#include "EntryFile.h"

#include "LogicalDay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString block(const QString &text, const QString &timestamp, LogFormat format)
{
    if (format == LogFormat::markdown)
        return u"## "_s + timestamp + u"\n\n"_s + text + u"\n\n"_s;
    return u'[' + timestamp + u"]\n"_s + text + u"\n\n"_s;
}

QString header(const QString &day, LogFormat format)
{
    const QString date = longDayText(day);
    return (format == LogFormat::markdown ? u"# "_s + date : date) + u"\n\n"_s;
}

bool isEntryFileName(const QString &name, const QString &day, const QString &extension)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (!name.startsWith(day) || dot < 0)
        return false;
    const QStringView stem = QStringView(name).left(dot);
    const QStringView nameExtension = QStringView(name).mid(dot + 1);
    if (nameExtension.compare(extension, Qt::CaseInsensitive) != 0 || stem.endsWith(u"_draft"))
        return false;
    if (stem.size() == day.size())
        return true;
    const char32_t afterDay = stem.mid(day.size(), 2).toUcs4().constFirst();
    return !QChar::isNumber(afterDay);
}

// Files that Vellin creates follow the user's umask, like any other file the user makes.
QFileDevice::Permissions newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    if (mode & S_IRUSR)
        permissions |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP)
        permissions |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP)
        permissions |= QFileDevice::WriteGroup;
    if (mode & S_IROTH)
        permissions |= QFileDevice::ReadOther;
    if (mode & S_IWOTH)
        permissions |= QFileDevice::WriteOther;
    return permissions;
}

QString fileErrorDescription(const QString &path, const QString &reason)
{
    return u"Couldn't write “%1”: %2"_s.arg(QFileInfo(path).fileName(), reason);
}

// The new file appears whole under its name, and never replaces a file that
// somebody else created in the meantime: the final rename refuses to overwrite.
std::optional<StoreError> createEntryFile(const QString &path, const QByteArray &bytes, bool *alreadyExists)
{
    QTemporaryFile file(QFileInfo(path).dir().filePath(u".vellin-XXXXXX"_s));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return StoreError::fileError(fileErrorDescription(path, file.errorString()));
    file.setPermissions(newFilePermissions());
    if (file.rename(path)) {
        file.setAutoRemove(false);
        return std::nullopt;
    }
    *alreadyExists = QFileInfo::exists(path);
    return StoreError::fileError(fileErrorDescription(path, file.errorString()));
}

std::optional<StoreError> appendToEntryFile(const QString &path, const QString &block)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return StoreError::fileError(fileErrorDescription(path, file.errorString()));
    QByteArray separator;
    const qint64 length = file.size();
    if (length > 0) {
        char lastByte = 0;
        const bool read = file.seek(length - 1) && file.read(&lastByte, 1) == 1;
        if (!read || lastByte != '\n')
            separator = "\n\n";
    }
    const QByteArray bytes = separator + block.toUtf8();
    if (file.write(bytes) != bytes.size())
        return StoreError::fileError(fileErrorDescription(path, file.errorString()));
    return std::nullopt;
}

} // namespace

StoreError StoreError::noFolder()
{
    return {Kind::noFolder, u"No folder chosen for this log yet. Choose one in Settings (Ctrl+,)."_s};
}

StoreError StoreError::folderMissing()
{
    return {Kind::folderMissing, u"Folder not found. Choose it again in Settings (Ctrl+,)."_s};
}

StoreError StoreError::fileError(const QString &description)
{
    return {Kind::fileError, description};
}

bool folderIsDirectory(const LogConfig &log)
{
    return log.folderPath && !log.folderPath->isEmpty() && QFileInfo(*log.folderPath).isDir();
}

QString entryTimestamp(const QString &day, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QTime time = local.time();
    if (day == dayKey(logicalDayStart(local))) {
        const int hour = time.hour() < dayBoundaryHour ? time.hour() + 24 : time.hour();
        return QString::asprintf("%02d:%02d", hour, time.minute());
    }
    const QDate date = local.date();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute());
}

std::optional<QString> findEntryFile(const QString &folder, const QString &day, const QString &extension)
{
    const QString exactPath = folder + u'/' + day + u'.' + extension;
    if (QFileInfo::exists(exactPath))
        return exactPath;
    const QDir directory(folder);
    if (!directory.exists())
        return std::nullopt;
    QStringList names =
        directory.entryList({day + u'*'}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(names.begin(), names.end());
    for (const QString &name : names) {
        if (isEntryFileName(name, day, extension))
            return directory.filePath(name);
    }
    return std::nullopt;
}

std::optional<StoreError> writeEntry(const QString &text, const QString &day, const LogConfig &log,
                                     const QDateTime &now)
{
    if (!log.folderPath || log.folderPath->isEmpty())
        return StoreError::noFolder();
    if (!folderIsDirectory(log))
        return StoreError::folderMissing();
    const QString entryBlock = block(text, entryTimestamp(day, now), log.format);
    const QString extension = fileExtension(log.format);
    if (const auto existing = findEntryFile(*log.folderPath, day, extension))
        return appendToEntryFile(*existing, entryBlock);

    const QString path = *log.folderPath + u'/' + day + u'.' + extension;
    bool alreadyExists = false;
    const auto error = createEntryFile(path, (header(day, log.format) + entryBlock).toUtf8(), &alreadyExists);
    if (error && alreadyExists)
        return appendToEntryFile(path, entryBlock);
    return error;
}
