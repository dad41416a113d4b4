/*
 * Replaces or creates a file in one step. writeAtomically settles the real target, clears
 * leftovers of dead writers from its folder, fills and syncs a temporary file there, then renames
 * it into place and syncs the folder. The helpers hand failures back through errno, so it has to
 * be read before another system call can change it. No state is kept between calls; the process id
 * in the temporary name is what tells one writer's files from another's.
 */
#include "AtomicWrite.h"

#include "FileDescriptor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray temporarySuffix = ".vellin-tmp";

qsizetype lastSlash(const QByteArray &path)
{
    return path.lastIndexOf('/');
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = lastSlash(path);
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray temporaryPathFor(const QByteArray &path)
{
    // The same folder matters because rename cannot cross file systems. For /a/state.json and
    // process 4242 this gives /a/.state.json.4242.vellin-tmp.
    return folderOf(path) + "/." + path.mid(lastSlash(path) + 1) + '.' + QByteArray::number(::getpid()) +
           temporarySuffix;
}

// The writer's process id in a name such as ".config.json.4242.vellin-tmp", else 0.
pid_t writerOf(const QByteArray &name)
{
    if (!name.startsWith('.') || !name.endsWith(temporarySuffix))
        return 0;
    const QByteArray rest = name.chopped(temporarySuffix.size());
    const QByteArray digits = rest.mid(rest.lastIndexOf('.') + 1);
    // INT_MAX has ten digits, so longer runs are refused here and the conversion below cannot
    // overflow; 9999999999 passes this test but fails the range check.
    if (digits.isEmpty() || digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return 0;
    const qlonglong pid = digits.toLongLong();
    return pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
}

bool isGone(pid_t pid)
{
    // Signal 0 only asks whether the process exists. Only ESRCH counts as gone: EPERM means it is
    // alive under another user, and its file must stay.
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

void removeStaleTemporaries(const QByteArray &folder)
{
    DIR *directory = ::opendir(folder.constData());
    if (!directory)
        return;
    while (const dirent *entry = ::readdir(directory)) {
        const pid_t writer = writerOf(QByteArray(entry->d_name));
        if (writer > 0 && isGone(writer))
            ::unlinkat(::dirfd(directory), entry->d_name, 0);
    }
    ::closedir(directory);
}

// Private from the start: a journal is nobody else's business, whatever the umask allows.
int createTemporary(const QByteArray &path)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.constData(), flags, 0600);
    // Only a dead process of our own id can have left it: this process writes one file at a time.
    if (fd < 0 && errno == EEXIST && ::unlink(path.constData()) == 0)
        fd = ::open(path.constData(), flags, 0600);
    return fd;
}

// A link is written through to its target, as the user who made it expects.
QByteArray finalPath(const QByteArray &path)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.constData(), target, sizeof target);
    // readlink fails on a plain file or a missing name, and a full buffer may hold a cut-off
    // target; in both cases the path is used as given.
    if (length <= 0 || length == sizeof target)
        return path;
    const QByteArray link(target, length);
    // A relative target counts from the link's own folder: /a/state.json pointing to b/s.json
    // becomes /a/b/s.json.
    return link.startsWith('/') ? link : folderOf(path) + '/' + link;
}

int renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without that flag: check, then rename (only this program creates these names).
    struct stat existing = {};
    // lstat does not follow links, so even a dangling link counts as a taken name.
    if (::lstat(to.constData(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.constData(), to.constData());
}

void syncFolder(const QByteArray &folder)
{
    const FileDescriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd >= 0)
        ::fsync(directory.fd);
}

AtomicWriteFailure failure(int error, bool nameTaken = false)
{
    return {qt_error_string(error), nameTaken};
}

} // namespace

std::optional<AtomicWriteFailure> writeAtomically(const QByteArray &path, const QByteArray &bytes,
                                                  AtomicWriteMode mode)
{
    const QByteArray target = mode == AtomicWriteMode::replace ? finalPath(path) : path;
    struct stat existing = {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    // rename needs write permission only on the folder, so without this check a read-only file
    // would be replaced all the same.
    if (mode == AtomicWriteMode::replace && exists && S_ISREG(existing.st_mode) &&
        ::access(target.constData(), W_OK) != 0)
        return failure(errno);
    const QByteArray folder = folderOf(target);
    removeStaleTemporaries(folder);

    const QByteArray temporary = temporaryPathFor(target);
    int error = 0;
    {
        const FileDescriptor file(createTemporary(temporary));
        if (file.fd < 0)
            return failure(errno);
        if (exists && S_ISREG(existing.st_mode))
            ::fchmod(file.fd, existing.st_mode & 07777);
        // The bytes must reach the disk before the rename, or a crash could leave the final name
        // on an incomplete file.
        if (!file.writeAll(bytes) || ::fsync(file.fd) != 0)
            error = errno;
    }
    bool nameTaken = false;
    if (!error) {
        const int renamed = mode == AtomicWriteMode::replace
                                ? ::rename(temporary.constData(), target.constData())
                                : renameWithoutReplacing(temporary, target);
        if (renamed != 0) {
            // Saved before the unlink below, which may set errno itself.
            error = errno;
            nameTaken = mode == AtomicWriteMode::createOnly && error == EEXIST;
        }
    }
    if (error) {
        ::unlink(temporary.constData());
        return failure(error, nameTaken);
    }
    syncFolder(folder);
    return std::nullopt;
}
