#pragma once

#include <QByteArray>
#include <fcntl.h>

// An open file that is closed on every path out: nothing the Store opens outlives its call.
class FileDescriptor
{
public:
    // For reading a path that may name anything: no blocking on a FIFO, no controlling terminal.
    static constexpr int readFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    // Goes on after a short write, so that a failure leaves its real reason in errno.
    bool writeAll(const QByteArray &bytes) const;

    const int fd;
};
