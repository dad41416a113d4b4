#include "DataDirectory.h"

#include "AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

QString dataDirectory()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Vellin"_s;
    QDir().mkpath(path);
    return path;
}

QString dataFilePath(const QString &fileName)
{
    return dataDirectory() + u'/' + fileName;
}

// Only a regular file (or a link to one) is read: a FIFO or a device under the
// name could block the program for good.
std::optional<QByteArray> readWholeFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status = {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorDescription)
{
    const auto error = writeAtomically(QFile::encodeName(path), bytes, AtomicWriteMode::replace);
    if (error && errorDescription)
        *errorDescription = qt_error_string(*error);
    return !error;
}
