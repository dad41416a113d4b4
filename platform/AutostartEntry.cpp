/*
 * Reads, writes and withdraws the desktop entry that starts the agent at login. No state is held
 * in memory: each call looks at the files again. status judges the user's file if there is one and
 * the system-wide file otherwise. install writes a complete user entry, while uninstall either
 * deletes that file or, where a system-wide entry would take over, replaces it with a hidden one
 * carrying Vellin's own mark. That mark is what lets status tell Vellin's turn-off from one made
 * by the desktop or the user.
 */
#include "AutostartEntry.h"

#include "DesktopEntryFile.h"
#include "Identifiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Marks the Hidden=true that Vellin's own turn-off wrote over a system-wide entry, so that
// it reads as off rather than as switched off by the desktop.
const QString switchedOffByVellinKey = u"X-Vellin-Turned-Off"_s;

QString autostartFolder(const QString &configDir)
{
    return configDir + u"/autostart"_s;
}

// The variable holds a colon-separated list: ubuntu:GNOME gives two names. Unset, it gives an
// empty list.
QStringList currentDesktops()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
}

bool sharesAny(const QStringList &a, const QStringList &b)
{
    for (const QString &item : a) {
        if (b.contains(item))
            return true;
    }
    return false;
}

// An absent OnlyShowIn allows every desktop, but one that is present and empty allows none, hence
// the separate test for the key. With no current desktop known, an entry with OnlyShowIn is not
// shown, and one with just NotShowIn is.
bool shownOnCurrentDesktop(const DesktopEntryFile &entry)
{
    const QStringList desktops = currentDesktops();
    if (entry.contains(u"OnlyShowIn"_s) && !sharesAny(entry.list(u"OnlyShowIn"_s), desktops))
        return false;
    return !sharesAny(entry.list(u"NotShowIn"_s), desktops);
}

// Hidden is judged first, as it overrides the other keys. The comparisons are with an optional, so
// a missing or malformed value is neither true nor false: an entry without
// X-GNOME-Autostart-enabled counts as enabled.
LoginItem::State statusOf(const DesktopEntryFile &entry)
{
    if (entry.boolean(u"Hidden"_s) == true) {
        return entry.boolean(switchedOffByVellinKey) == true ? LoginItem::State::off
                                                             : LoginItem::State::needsApproval;
    }
    if (entry.boolean(u"X-GNOME-Autostart-enabled"_s) == false || !shownOnCurrentDesktop(entry))
        return LoginItem::State::needsApproval;
    return LoginItem::State::on;
}

// The Exec rules of the Desktop Entry standard: inside double quotes, '"', '`', '$' and
// '\' take a backslash; '%' is doubled because it starts field codes.
QString quotedArgument(const QString &argument)
{
    // For example /opt/a$b%c becomes "/opt/a\$b%%c", quotes included.
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

// These are only marked for translation here; the lookup happens in localisedLines, whose context
// must stay AutostartEntry to find them.
const char *const helperName = QT_TRANSLATE_NOOP("AutostartEntry", "Vellin background helper");
const char *const helperComment =
    QT_TRANSLATE_NOOP("AutostartEntry", "Brings back Vellin's prompt while a log entry is owed");

// The English line, and the user's language beside it where Vellin speaks it, so that the
// desktop's list of login programs names the helper as Vellin's windows do.
QString localisedLines(const QString &key, const char *english)
{
    QString lines = key + u'=' + DesktopEntryFile::escaped(QString::fromUtf8(english)) + u'\n';
    const QString translated = QCoreApplication::translate("AutostartEntry", english);
    // translate returns the English text when it has no translation, and then a second line would
    // add nothing. With German in use the extra key is Name[de].
    if (translated != QLatin1StringView(english))
        lines += key + u'[' + QLocale::languageToCode(QLocale().language()) + u"]="_s +
                 DesktopEntryFile::escaped(translated) + u'\n';
    return lines;
}

// localisedLines ends its own lines, whereas execValue does not, so the line break after it is
// needed to keep NoDisplay out of the command.
QString entryText(const QString &agentPath)
{
    return u"[Desktop Entry]\n"
           u"Type=Application\n"_s +
           localisedLines(u"Name"_s, helperName) + localisedLines(u"Comment"_s, helperComment) + u"Exec="_s +
           AutostartEntry::execValue(agentPath) +
           u"\n"
           u"NoDisplay=true\n"
           u"Terminal=false\n"
           u"X-GNOME-Autostart-enabled=true\n"_s;
}

std::optional<QString> writeUserEntry(const QString &text)
{
    const QString path = AutostartEntry::userPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("AutostartEntry", "Couldn't create the autostart folder %1")
            .arg(folder);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QCoreApplication::translate("AutostartEntry", "Couldn't write the autostart entry %1: %2")
            .arg(path, file.errorString());
    return std::nullopt;
}

} // namespace

QString AutostartEntry::userPath()
{
    return autostartFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + u'/' +
           Identifiers::autostartFileName;
}

// The folders come in order of precedence, so the first file found is the one that would be in
// force.
std::optional<QString> AutostartEntry::systemPath()
{
    QStringList configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    configDirs.removeFirst(); // the user's own folder
    for (const QString &dir : configDirs) {
        const QString path = autostartFolder(dir) + u'/' + Identifiers::autostartFileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

LoginItem::State AutostartEntry::status()
{
    const QString user = userPath();
    // Existence alone decides: a user file that cannot be read or parsed still shadows the
    // system-wide one, and the status is then off.
    const std::optional<QString> inForce = QFileInfo::exists(user) ? std::optional(user) : systemPath();
    if (!inForce)
        return LoginItem::State::off;
    const std::optional<DesktopEntryFile> entry = DesktopEntryFile::read(*inForce);
    return entry ? statusOf(*entry) : LoginItem::State::off;
}

// Replaces the whole user file, so a Hidden line and the mark left by an earlier uninstall go with
// it. A path with a line break is refused before anything is written.
std::optional<QString> AutostartEntry::install(const QString &agentPath)
{
    if (agentPath.contains(u'\n') || agentPath.contains(u'\r'))
        return QCoreApplication::translate("AutostartEntry",
                                           "The helper's path %1 cannot be written into an autostart entry")
            .arg(agentPath);
    return writeUserEntry(entryText(agentPath));
}

// Deleting the user's file is enough only without a system-wide entry; with one, the deletion
// would put that entry back in force, so a hidden user file has to shadow it.
std::optional<QString> AutostartEntry::uninstall()
{
    const std::optional<QString> system = systemPath();
    if (system) {
        // Hiding needs only Hidden; the rest keeps the file a valid entry of its own.
        const std::optional<DesktopEntryFile> entry = DesktopEntryFile::read(*system);
        // The raw value is copied because it is already escaped; escaping it again would double
        // its backslashes.
        const QString exec = entry ? entry->rawValues.value(u"Exec"_s) : QString();
        return writeUserEntry(u"[Desktop Entry]\nType=Application\n"_s +
                              localisedLines(u"Name"_s, helperName) + u"Exec="_s +
                              (exec.isEmpty() ? u"true"_s : exec) + u"\nHidden=true\n"_s +
                              switchedOffByVellinKey + u"=true\n"_s);
    }
    const QString user = userPath();
    QFile file(user);
    // A file that is not there counts as success, so uninstalling twice is fine.
    if (file.exists() && !file.remove())
        return QCoreApplication::translate("AutostartEntry", "Couldn't remove the autostart entry %1: %2")
            .arg(user, file.errorString());
    return std::nullopt;
}

// Two layers, in this order: argument quoting, then the escaping of string values, which a reader
// undoes in reverse. A single backslash in the path becomes two by quoting and four in the file.
QString AutostartEntry::execValue(const QString &programPath)
{
    return DesktopEntryFile::escaped(quotedArgument(programPath));
}
