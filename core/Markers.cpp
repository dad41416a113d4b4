#include "Markers.h"

#include "DataDirectory.h"

#include <QFile>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString killSwitchPath()
{
    return dataFilePath(u"DISABLE"_s);
}

QString updateMarkerPath()
{
    return dataFilePath(u"UPDATING"_s);
}

// Returns the file still open, so that a caller can stamp it.
bool writeEmptyFile(QFile &file)
{
    createDataDirectory();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace

// Plain status calls: both run at every decision of both programs.
bool killSwitchOn()
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(killSwitchPath()).constData(), &status) == 0;
}

void setKillSwitch(bool on)
{
    QFile marker(killSwitchPath());
    if (on)
        writeEmptyFile(marker);
    else
        marker.remove();
}

// Stamped with the process clock rather than the kernel's, so the age check
// compares like with like.
void markUpdating()
{
    QFile marker(updateMarkerPath());
    if (writeEmptyFile(marker))
        marker.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

void clearUpdateMarker()
{
    QFile::remove(updateMarkerPath());
}

bool isUpdating(const QDateTime &now)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(updateMarkerPath()).constData(), &status) != 0)
        return false;
    const qint64 modifiedMs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return (now.toMSecsSinceEpoch() - modifiedMs) / 1000 < updateMarkerMaxAgeSeconds;
}
