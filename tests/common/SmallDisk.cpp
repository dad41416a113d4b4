/*
 * Mounts a size-limited tmpfs over a folder in the constructor and detaches it in the destructor;
 * fillLeaving() and makeRoom() take up and give back its space through one filler file inside it.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>
#include <sys/statvfs.h>

using namespace Qt::StringLiterals;

namespace {

QString fillerPath(const QString &folder)
{
    return folder + u"/.filler"_s;
}

} // namespace

SmallDisk::SmallDisk(const QString &folder, qint64 size) : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(size);
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Unmounting after a failed mount could take down something else mounted there. MNT_DETACH
    // works even while files are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs status = {};
    if (::statvfs(QFile::encodeName(m_folder).constData(), &status) != 0)
        return 0;
    return qint64(status.f_bavail) * qint64(status.f_frsize);
}

void SmallDisk::fillLeaving(qint64 room)
{
    QFile filler(fillerPath(m_folder));
    if (!filler.open(QIODevice::Append))
        return;
    filler.write(QByteArray(freeBytes() - room, 'f'));
}

void SmallDisk::makeRoom()
{
    QFile::remove(fillerPath(m_folder));
}
