#include "DataDirectory.h"

#include "AtomicWrite.h"
#include "FileDescriptor.h"
#include "JsonRead.h"

#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Compares without copying: this runs several times at every decision.
bool sameValue(const std::string &kept, const char *value)
{
    return value ? kept == value : kept.empty();
}

struct Location
{
    bool kept = false;
    std::string dataHome;
    std::string home;
    QString path;
    QByteArray nativePath;
    // The files asked for at every decision, each spelled once.
    std::vector<std::pair<QLatin1StringView, QByteArray>> nativeFilePaths;
};

// The path depends only on the environment, so it is worked out again only when the
// environment changes (tests move HOME and XDG_DATA_HOME between cases).
Location &currentLocation()
{
    static Location location;
    if (location.kept)
        return location;
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    const char *home = std::getenv("HOME");
    if (location.path.isEmpty() || !sameValue(location.dataHome, dataHome) ||
        !sameValue(location.home, home)) {
        location.dataHome = dataHome ? dataHome : "";
        location.home = home ? home : "";
        location.path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Vellin"_s;
        location.nativePath = QFile::encodeName(location.path);
        location.nativeFilePaths.clear();
    }
    return location;
}

bool makePrivateFolder(const QByteArray &path)
{
    if (path.isEmpty() || ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST)
        return true;
    const qsizetype slash = path.lastIndexOf('/');
    if (errno != ENOENT || slash <= 0)
        return false;
    return makePrivateFolder(path.left(slash)) && (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST);
}

} // namespace

void keepDataDirectory()
{
    currentLocation().kept = true;
}

QString dataDirectory()
{
    return currentLocation().path;
}

QString dataFilePath(const QString &fileName)
{
    return dataDirectory() + u'/' + fileName;
}

QByteArray nativeDataFilePath(QLatin1StringView fileName)
{
    Location &location = currentLocation();
    for (const auto &[name, path] : location.nativeFilePaths) {
        if (name == fileName)
            return path;
    }
    QByteArray path;
    path.reserve(location.nativePath.size() + 1 + fileName.size());
    path.append(location.nativePath).append('/').append(fileName.data(), fileName.size());
    location.nativeFilePaths.emplace_back(fileName, path);
    return path;
}

// A failure is left to the write that follows, which fails on its own.
void createDataDirectory()
{
    createPrivateFolder(dataDirectory());
}

// One call for the usual folder that is there already; missing parents are made as well.
void createPrivateFolder(const QString &path)
{
    makePrivateFolder(QFile::encodeName(path));
}

void createPrivateFile(const QString &path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    makePrivateFolder(nativePath.left(nativePath.lastIndexOf('/')));
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

std::optional<QByteArray> readWholeFile(const QString &path)
{
    return readWholeFile(QFile::encodeName(path));
}

// A plain open and read: QFile would add three status calls to every read. Only a regular
// file (or a link to one) is read: a FIFO or a device under the name could block for good.
std::optional<QByteArray> readWholeFile(const QByteArray &nativePath)
{
    const FileDescriptor file(::open(nativePath.constData(), FileDescriptor::readFlags));
    struct stat status = {};
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QByteArray bytes;
    // One byte more than the size, so that the usual file is read whole and its end seen
    // by the second read (a file that grows meanwhile is read on), and room past the end
    // that lets the JSON parser read the bytes in place.
    const qsizetype capacity = qsizetype(status.st_size) + 1 + JsonRead::padding;
    qsizetype length = 0;
    for (;;) {
        if (length == bytes.size())
            bytes.resize(std::max(capacity, length * 2));
        const ssize_t count = ::read(file.fd, bytes.data() + length, size_t(bytes.size() - length));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        length += count;
    }
    bytes.truncate(length);
    return bytes;
}

std::optional<QString> writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (const auto failure = writeAtomically(QFile::encodeName(path), bytes, AtomicWriteMode::replace))
        return failure->reason;
    return std::nullopt;
}
