/*
 * Supplies the Linux session services and the installed program paths, which are worked out from
 * the running executable's folder.
 */
#include "SessionServices.h"

#include "LinuxSessionServices.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

std::unique_ptr<SessionServices> SessionServices::create()
{
    return std::make_unique<LinuxSessionServices>();
}

QString SessionServices::applicationPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../bin/vellin"_s);
}

QString SessionServices::agentPath()
{
    // Purely textual: from /usr/bin this gives /usr/libexec/vellin-agent, existing or not.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../libexec/vellin-agent"_s);
}
