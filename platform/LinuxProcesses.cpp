/*
 * Starts programs, opens addresses and shows files by handing the work to other processes or to
 * the file manager on the session bus. Waiting happens only where the answer decides the next
 * step: the handler query and the file manager call block for a bounded time, while what gets
 * started runs on detached.
 */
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

constexpr int handlerQueryTimeoutMs = 3000;

// xdg-open itself starts for any scheme and only fails later, out of sight; ask first.
bool desktopHandles(const QString &scheme)
{
    // These four schemes skip the query, so a web link opens without waiting for xdg-mime.
    if (scheme == u"file" || scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        return true;
    QProcess query;
    query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"x-scheme-handler/"_s + scheme});
    // No is the answer to a failed start, a timeout, a non-zero exit and empty output alike; the
    // last covers a query that ran but named no handler.
    return query.waitForFinished(handlerQueryTimeoutMs) && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

bool showInFileManager(const QString &path)
{
    if (!SessionBus::connected())
        return false;
    OrgFreedesktopFileManager1Interface fileManager(
        u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s, SessionBus::connection());
    fileManager.setTimeout(fileManagerTimeoutMs);
    QDBusPendingReply<> reply =
        fileManager.ShowItems({QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}, {});
    // Waits for up to five seconds, since revealFile needs the result: a timeout counts as an
    // error and leads to opening the folder instead.
    reply.waitForFinished();
    return !reply.isError();
}

} // namespace

std::optional<QString> LinuxProcesses::launch(const QString &path)
{
    return startDetached(path);
}

std::optional<QString> LinuxProcesses::startDetached(const QString &path, qint64 *pid, Streams streams)
{
    QProcess process;
    process.setProgram(path);
    process.setWorkingDirectory(QDir::homePath());
    if (streams == Streams::none) {
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    if (process.startDetached(pid))
        return std::nullopt;
    return process.errorString();
}

bool LinuxProcesses::openAddress(const QUrl &address)
{
    return desktopHandles(address.scheme()) &&
           QProcess::startDetached(u"xdg-open"_s, {address.toString(QUrl::FullyEncoded)});
}

void LinuxProcesses::revealFile(const QString &path)
{
    if (!showInFileManager(path))
        QProcess::startDetached(u"xdg-open"_s, {QFileInfo(path).absolutePath()});
}
