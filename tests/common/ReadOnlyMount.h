#pragma once

#include <QString>

// A read-only file system over a folder, for as long as the object lives. Permission bits
// do not stop root, which runs the tests; a read-only mount stops everybody. Mounting needs
// root (or the mount capability): without it the mount fails and mounted() says so.
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString &folder);
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount &) = delete;
    ReadOnlyMount &operator=(const ReadOnlyMount &) = delete;

    bool mounted() const { return m_mounted; }

private:
    const QByteArray m_folder;
    const bool m_mounted;
};
