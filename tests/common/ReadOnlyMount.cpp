/*
 * Lays an empty read-only tmpfs over a folder for the object's lifetime, and unmounts only what it
 * mounted.
 */
#include "ReadOnlyMount.h"

#include <QFile>
#include <sys/mount.h>

ReadOnlyMount::ReadOnlyMount(const QString &folder)
    : m_folder(QFile::encodeName(folder)),
      m_mounted(::mount("vellin-test", m_folder.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0)
{
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}
