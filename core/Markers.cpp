#include "Markers.h"

#include "DataDirectory.h"

#include <QFile>
#include <QFileInfo>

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

bool killSwitchOn()
{
    const QFileInfo marker(killSwitchPath());
    return marker.exists() || marker.isSymLink();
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
    const QFileInfo marker(updateMarkerPath());
    if (!marker.exists())
        return false;
    const QDateTime modified = marker.lastModified();
    return modified.isValid() && modified.secsTo(now) < updateMarkerMaxAgeSeconds;
}
