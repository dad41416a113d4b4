#include "EventLog.h"

#include "DataDirectory.h"
#include "FileDescriptor.h"

#include <QDateTime>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool isSameFile(int fd, const QByteArray &path)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

qint64 sizeOf(int fd)
{
    struct stat status = {};
    return ::fstat(fd, &status) == 0 ? status.st_size : 0;
}

// A writer killed part-way leaves a line without its line feed; ending it first
// keeps the next line from being glued to it.
bool endsInsideALine(int fd)
{
    const qint64 size = sizeOf(fd);
    char last = '\n';
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

void writeLine(const QByteArray &path, const QByteArray &rotatedPath, const QByteArray &line)
{
    // Both programs append at once: each line goes out in one O_APPEND write, and
    // rotation happens under an exclusive lock on the file being rotated. A writer
    // that finds its file renamed underneath it starts over on the new one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Created private; closing it drops its lock on every path out.
        const FileDescriptor log(::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
        if (log.fd < 0)
            return;
        if (::flock(log.fd, LOCK_EX) != 0 || !isSameFile(log.fd, path))
            continue;
        if (sizeOf(log.fd) > EventLog::maxLogSize) {
            ::rename(path.constData(), rotatedPath.constData());
            continue;
        }
        const QByteArray bytes = endsInsideALine(log.fd) ? '\n' + line : line;
        [[maybe_unused]] const ssize_t written = ::write(log.fd, bytes.constData(), bytes.size());
        return;
    }
}

} // namespace

QString EventLog::path()
{
    return dataFilePath(u"agent.log"_s);
}

QString EventLog::rotatedPath()
{
    return dataFilePath(u"agent.log.1"_s);
}

void EventLog::append(const QString &message)
{
    const QString timestamp = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    const QByteArray line = (timestamp + u' ' + message + u'\n').toUtf8();
    createDataDirectory();
    writeLine(QFile::encodeName(path()), QFile::encodeName(rotatedPath()), line);
}
