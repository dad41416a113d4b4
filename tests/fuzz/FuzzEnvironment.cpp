/*
 * Points HOME and the XDG variables at a fresh folder under /tmp, and writes and empties files by
 * raw byte paths. setUp has to run before other code looks up those folders.
 */
#include "FuzzEnvironment.h"

#include <QDir>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FuzzEnvironment {

QString setUp()
{
    char pattern[] = "/tmp/vellin-fuzz-XXXXXX";
    const QString home = QString::fromLocal8Bit(::mkdtemp(pattern));
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (home + QStringLiteral("/etc-xdg")).toLocal8Bit());
    qunsetenv("XDG_CURRENT_DESKTOP");
    QDir(home).mkpath(QStringLiteral(".local/share"));
    QDir(home).mkpath(QStringLiteral(".config"));
    return home;
}

void writeFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A path that can't be opened, such as a folder's, is skipped silently; a short or failed
    // write aborts.
    if (fd < 0)
        return;
    if (::write(fd, bytes.constData(), bytes.size()) != bytes.size())
        std::abort();
    ::close(fd);
}

void clearFolder(const QByteArray &folder)
{
    DIR *directory = ::opendir(folder.constData());
    if (!directory)
        return;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Working from the open folder keeps the raw name and removes a link, not its target. A
        // folder fails the first call and goes with the second, if it is empty.
        if (::unlinkat(::dirfd(directory), entry->d_name, 0) != 0)
            ::unlinkat(::dirfd(directory), entry->d_name, AT_REMOVEDIR);
    }
    ::closedir(directory);
}

} // namespace FuzzEnvironment
