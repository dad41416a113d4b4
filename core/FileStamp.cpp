#include "FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

// Two writes within one timer tick of the kernel share their times; two seconds is far
// beyond that tick on every kernel.
constexpr qint64 racyWindowNs = 2'000'000'000;

qint64 nanoseconds(const struct statx_timestamp &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The system call itself: a clock moved by libfaketime (as the session tests do) changes
// what the C library reports, while the file times come from the kernel's real clock.
qint64 kernelNowNs()
{
    struct timespec now = {};
    ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

std::optional<FileStamp> FileStamp::of(const QByteArray &nativePath)
{
    constexpr unsigned wanted = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    struct statx status = {};
    if (::statx(AT_FDCWD, nativePath.constData(), 0, wanted, &status) != 0 ||
        (status.stx_mask & wanted) != wanted)
        return std::nullopt;
    return FileStamp{(quint64(status.stx_dev_major) << 32) | status.stx_dev_minor, status.stx_ino,
                     qint64(status.stx_size), nanoseconds(status.stx_mtime), nanoseconds(status.stx_ctime)};
}

bool FileStamp::isRacy() const
{
    // The change time is the kernel's, whatever times were set on the file by hand.
    return kernelNowNs() - changedNs < racyWindowNs;
}
