#include "Markers.h"

#include "DataDirectory.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

constexpr auto killSwitchName = "DISABLE"_L1;
constexpr auto updateMarkerName = "UPDATING"_L1;

QString killSwitchPath()
{
    return dataFilePath(killSwitchName);
}

QString updateMarkerPath()
{
    return dataFilePath(updateMarkerName);
}

// Leaves the file open on success, so that a caller can stamp it.
bool writeEmptyFile(QFile &file)
{
    createDataDirectory();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

// Plain status calls: both run at every decision of both programs.
bool killSwitchOn()
{
    struct stat status = {};
    return ::lstat(nativeDataFilePath(killSwitchName).constData(), &status) == 0;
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
    // statx, as QFileInfo does: a clock moved by libfaketime (the session tests do so)
    // shifts the times that stat reports, but leaves statx alone.
    struct statx status = {};
    if (::statx(AT_FDCWD, nativeDataFilePath(updateMarkerName).constData(), 0, STATX_MTIME, &status) != 0 ||
        !(status.stx_mask & STATX_MTIME))
        return false;
    const qint64 modifiedMs = qint64(status.stx_mtime.tv_sec) * 1000 + status.stx_mtime.tv_nsec / 1000000;
    return (now.toMSecsSinceEpoch() - modifiedMs) / 1000 < updateMarkerMaxAgeSeconds;
}
