/*
 * Points HOME and the XDG variables of the whole process at a temporary folder that goes away with
 * the object, so create it before anything looks those paths up.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

TestEnvironment::TestEnvironment()
{
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_CACHE_HOME", (home() + u"/.cache"_s).toUtf8());
    const QString runtime = makeFolder(u"runtime"_s);
    // The XDG specification wants the runtime folder open to its owner alone, and Qt warns about
    // wider permissions.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // An inherited value could lead out of the temporary home.
    qunsetenv("XDG_DESKTOP_DIR");
    QDir(home()).mkpath(u".local/share"_s);
    QDir(home()).mkpath(u".config"_s);
}

QString TestEnvironment::home() const
{
    return root.path();
}

QString TestEnvironment::dataHome() const
{
    return home() + u"/.local/share"_s;
}

QString TestEnvironment::configHome() const
{
    return home() + u"/.config"_s;
}

QString TestEnvironment::desktop() const
{
    return home() + u"/Desktop"_s;
}

QString TestEnvironment::makeFolder(const QString &relativePath) const
{
    const QString path = home() + u'/' + relativePath;
    QDir().mkpath(path);
    return path;
}
