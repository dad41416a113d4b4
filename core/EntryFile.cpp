/*
 * Puts one timestamped entry into the text file of a given day and hands failures back as
 * StoreError values. writeEntry checks the folder, formats the block, then looks for a file that
 * already belongs to the day: the block is appended to it, or a header and the block are created
 * together as a new file. On either route a beforeWrite hook, if given, sees the exact bytes
 * before the file is touched. Paths travel as raw bytes and are decoded only for matching, sorting
 * and messages.
 */
#include "EntryFile.h"

#include "AtomicWrite.h"
#include "FileDescriptor.h"
#include "LogicalDay.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Both forms end in a blank line, so a later append finds a line feed at the end of the file and
// adds no separator of its own.
QString block(const QString &text, const QString &timestamp, LogFormat format)
{
    if (format == LogFormat::markdown)
        return u"## "_s + timestamp + u"\n\n"_s + text + u"\n\n"_s;
    return u'[' + timestamp + u"]\n"_s + text + u"\n\n"_s;
}

// A key that is not a valid date comes back from longDayText unchanged and is used as the heading
// as it stands.
QString header(const QString &day, LogFormat format)
{
    const QString date = longDayText(day);
    return (format == LogFormat::markdown ? u"# "_s + date : date) + u"\n\n"_s;
}

// For day 2024-05-01 and extension txt, "2024-05-01.txt" and "2024-05-01 notes.TXT" belong to the
// day, while "2024-05-01_draft.txt" and "2024-05-012.txt" do not. The extension is compared
// without regard to case, the _draft ending with it.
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
    // Two UTF-16 units are taken so that a digit outside the basic plane is decoded whole instead
    // of as half a surrogate pair. The stem is longer than the day here, so there is a first code
    // point to read.
    const char32_t afterDay = stem.mid(day.size(), 2).toUcs4().constFirst();
    return !QChar::isNumber(afterDay);
}

// Shows the file name without its folder. With no slash in the path, lastIndexOf gives -1 and the
// whole path is used.
QString fileErrorDescription(const QByteArray &path, const QString &reason)
{
    return QCoreApplication::translate("EntryFile", "Couldn't write “%1”: %2")
        .arg(QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)), reason);
}

StoreError fileError(const QByteArray &path, int error)
{
    return StoreError::fileError(fileErrorDescription(path, qt_error_string(error)));
}

// Only a regular file, or a link to one, can be the day's file: a FIFO or a device
// could swallow the entry or block for good, and a dangling link is nobody's file.
bool isRegularFile(const QByteArray &path)
{
    struct stat status = {};
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// The names beginning with the day, as the file system spells them: QDir leaves
// out names that are not valid UTF-8, and the user's file may have such a name.
std::optional<QList<QByteArray>> namesBeginningWith(const QByteArray &folder, const QByteArray &prefix)
{
    DIR *directory = ::opendir(folder.constData());
    // An unreadable folder gives nullopt, as distinct from an empty list when no name matches.
    if (!directory)
        return std::nullopt;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(directory)) {
        // The name is copied because the next readdir may overwrite the entry it came from.
        const QByteArray name(entry->d_name);
        if (name.startsWith(prefix))
            names.append(name);
    }
    ::closedir(directory);
    return names;
}

// A file ending in "abc" gets two line feeds, so the block starts after an empty line; an empty
// file or one ending in a line feed gets nothing. A failed read counts as a missing line feed.
QByteArray separatorBefore(int fd, off_t length)
{
    if (length == 0)
        return {};
    char lastByte = 0;
    return ::pread(fd, &lastByte, 1, length - 1) == 1 && lastByte == '\n' ? QByteArray() : QByteArray("\n\n");
}

// The block reaches the disk before the completion is saved.
std::optional<StoreError> appendToEntryFile(const QByteArray &path, const QString &block,
                                            const BeforeEntryWrite &beforeWrite)
{
    // Opened for reading too, because separatorBefore looks at the last byte. Without O_CREAT a
    // file that vanished since it was found is an error, and O_NONBLOCK keeps a FIFO under this
    // name from hanging the open.
    const FileDescriptor file(
        ::open(path.constData(), O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0)
        return fileError(path, errno);
    struct stat status = {};
    if (::fstat(file.fd, &status) != 0)
        return fileError(path, errno);
    // Checked on the open descriptor, since the name may point elsewhere by now, and writeEntry
    // comes here without isRegularFile when a new name was taken.
    if (!S_ISREG(status.st_mode))
        return StoreError::fileError(
            fileErrorDescription(path, QCoreApplication::translate("EntryFile", "Not a regular file")));
    const QByteArray bytes = separatorBefore(file.fd, status.st_size) + block.toUtf8();
    // The size and bytes are settled by now, so the hook learns exactly what will be written; its
    // error returns with the file unchanged.
    if (beforeWrite) {
        if (auto error = beforeWrite(EntryAppend{path, qint64(status.st_size), bytes}))
            return error;
    }
    if (!file.writeAll(bytes) || ::fdatasync(file.fd) != 0) {
        // Saved first, because the calls that undo the write may overwrite errno.
        const int error = errno;
        // A block cut short, by a full disk say, is taken back out: the file stays as it was.
        if (::ftruncate(file.fd, status.st_size) == 0)
            ::fdatasync(file.fd);
        return fileError(path, error);
    }
    return std::nullopt;
}

} // namespace

StoreError StoreError::noFolder()
{
    return {Kind::noFolder,
            QCoreApplication::translate(
                "EntryFile", "No folder chosen for this log yet. Choose one in Settings (Ctrl+,)."),
            QString()};
}

StoreError StoreError::folderMissing()
{
    return {
        Kind::folderMissing,
        QCoreApplication::translate("EntryFile", "Folder not found. Choose it again in Settings (Ctrl+,)."),
        QString()};
}

// The reason is kept twice: inside the sentence for the user, and on its own in the reason field.
StoreError StoreError::folderUnwritable(const QString &reason)
{
    return {Kind::folderUnwritable,
            QCoreApplication::translate("EntryFile",
                                        "Can't write to the folder: %1. Choose another in Settings (Ctrl+,).")
                .arg(reason),
            reason};
}

StoreError StoreError::fileError(const QString &description)
{
    return {Kind::fileError, description, QString()};
}

bool folderIsDirectory(const LogConfig &log)
{
    const auto folder = log.resolvedFolder();
    return folder && QFileInfo(*folder).isDir();
}

// Follows symbolic links, so a link to a directory counts as the directory.
std::optional<StoreError> folderProblem(const LogConfig &log)
{
    const auto folder = log.resolvedFolder();
    if (!folder)
        return StoreError::noFolder();
    const QByteArray path = QFile::encodeName(*folder);
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0) {
        // Only an absent name is missing: a folder behind a locked one is there, out of reach.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return StoreError::folderMissing();
        return StoreError::folderUnwritable(qt_error_string(error));
    }
    if (!S_ISDIR(status.st_mode))
        return StoreError::folderMissing();
    // Making a file in a folder takes both write and search permission on it.
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return StoreError::folderUnwritable(qt_error_string(errno));
    return std::nullopt;
}

// Hours run past 24 so that times keep rising within one day's file: 01:30 on 2 May still belongs
// to 1 May and is written 25:30. When the day asked for is not the current logical day, the real
// date and clock time are written in full.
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

// The exact name wins over longer ones such as "2024-05-01 notes.txt". An unreadable folder gives
// the same result as one without a matching file.
std::optional<QByteArray> findEntryFile(const QString &folder, const QString &day, const QString &extension)
{
    const QByteArray nativeFolder = QFile::encodeName(folder);
    const QByteArray exactPath = nativeFolder + '/' + QFile::encodeName(day + u'.' + extension);
    if (isRegularFile(exactPath))
        return exactPath;
    auto names = namesBeginningWith(nativeFolder, QFile::encodeName(day));
    if (!names)
        return std::nullopt;
    // readdir promises no order, so sorting makes the choice repeatable. The raw bytes break ties
    // between names that decode to the same text.
    std::sort(names->begin(), names->end(), [](const QByteArray &a, const QByteArray &b) {
        return std::pair(QFile::decodeName(a), a) < std::pair(QFile::decodeName(b), b);
    });
    for (const QByteArray &name : std::as_const(*names)) {
        const QByteArray path = nativeFolder + '/' + name;
        if (isEntryFileName(QFile::decodeName(name), day, extension) && isRegularFile(path))
            return path;
    }
    return std::nullopt;
}

std::optional<StoreError> writeEntry(const QString &text, const QString &day, const LogConfig &log,
                                     const QDateTime &now, const BeforeEntryWrite &beforeWrite)
{
    if (const std::optional<StoreError> problem = folderProblem(log))
        return problem;
    // folderProblem returns noFolder for a log without a folder, which is what allows this
    // dereference.
    const QString folder = *log.resolvedFolder();
    const QString entryBlock = block(text, entryTimestamp(day, now), log.format);
    const QString extension = fileExtension(log.format);
    if (const auto existing = findEntryFile(folder, day, extension))
        return appendToEntryFile(*existing, entryBlock, beforeWrite);

    // The new file appears whole under its name and never replaces a file that
    // somebody made in the meantime; such a file is appended to instead.
    const QByteArray path = QFile::encodeName(folder + u'/' + day + u'.' + extension);
    const QByteArray bytes = (header(day, log.format) + entryBlock).toUtf8();
    if (beforeWrite) {
        if (auto error = beforeWrite(EntryAppend{path, 0, bytes}))
            return error;
    }
    const auto failure = writeAtomically(path, bytes, AtomicWriteMode::createOnly);
    if (!failure)
        return std::nullopt;
    // The hook runs a second time here, now with the real offset and without the header, because
    // the creation it was told about did not happen.
    if (failure->nameTaken)
        return appendToEntryFile(path, entryBlock, beforeWrite);
    return StoreError::fileError(fileErrorDescription(path, failure->reason));
}
