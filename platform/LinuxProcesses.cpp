#include "LinuxProcesses.h"

#include "FileManagerInterface.h"
#include "SessionBus.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr int fileManagerTimeoutMs = 5000;

bool showInFileManager(const QString &path)
{
    if (!SessionBus::connected())
        return false;
    OrgFreedesktopFileManager1Interface fileManager(
        u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s, SessionBus::connection());
    fileManager.setTimeout(fileManagerTimeoutMs);
    QDBusPendingReply<> reply =
        fileManager.ShowItems({QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}, {});
    reply.waitForFinished();
    return !reply.isError();
}

} // namespace

std::optional<QString> LinuxProcesses::launch(const QString &path)
{
    return startDetached(path);
}

std::optional<QString> LinuxProcesses::startDetached(const QString &path, qint64 *pid)
{
    QProcess process;
    process.setProgram(path);
    process.setWorkingDirectory(QDir::homePath());
    if (process.startDetached(pid))
        return std::nullopt;
    return process.errorString();
}

void LinuxProcesses::revealFile(const QString &path)
{
    if (!showInFileManager(path))
        QProcess::startDetached(u"xdg-open"_s, {QFileInfo(path).absolutePath()});
}
