/*
 * Derives both program paths from the running executable's folder and scans /proc to tell whether
 * a program runs.
 */
#include "Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

QString Processes::applicationPath()
{
    // The path is only tidied as text: from /usr/libexec, /usr/libexec/../bin/vellin becomes
    // /usr/bin/vellin, whether or not it exists.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../bin/vellin"_s);
}

QString Processes::agentPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../libexec/vellin-agent"_s);
}

bool Processes::anyRuns(const QString &programPath)
{
    const QString target = QFileInfo(programPath).canonicalFilePath();
    // A missing program has an empty canonical path, which would equal the empty link target of
    // entries without a readable exe.
    if (target.isEmpty())
        return false;
    const QStringList processes = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(processes.cbegin(), processes.cend(), [&target](const QString &process) {
        return QFileInfo(u"/proc/"_s + process + u"/exe"_s).symLinkTarget() == target;
    });
}
