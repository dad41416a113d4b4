#pragma once

#include <QString>

// A tmpfs of a few pages mounted over a folder for the life of the object, so that a
// test runs into a really full disk. Mounting needs root, as in CI; elsewhere the
// folder stays as it was and mounted() is false.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    qint64 freeBytes() const;
    // Takes up the free space but the given bytes (rounded down to whole pages).
    void fillLeaving(qint64 room);
    void makeRoom();

private:
    QString m_folder;
    bool m_mounted = false;
};
