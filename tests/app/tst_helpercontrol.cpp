/*
 * Tests switching a background agent on and off, the state reported for many autostart entries,
 * and the opening of the desktop's startup settings. The program runs as two processes: the first
 * lays out a temporary prefix, starts its own copy there and passes on the exit code, and the copy
 * runs the tests. The tests share one configuration home, the session bus and the agent's file, so
 * init and cleanup reset these between rows. The agent is a separate process, so its start and end
 * are polled for rather than expected at once.
 */
#include "DesktopEntryFile.h"
#include "HelperControl.h"
#include "Identifiers.h"
#include "LinuxPlatform.h"
#include "Processes.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString agentName = Identifiers::agentBusName;
// Tells main which of the two processes it is in. Only its presence counts, not its value.
const char insidePrefixVariable[] = "VELLIN_TEST_INSIDE_PREFIX";
// An upper limit, not a delay: the polling checks go on as soon as their condition holds.
constexpr int busyMachineTimeoutMs = 15000;

// Ends with a newline so that tests can append further keys to the same group.
const QString ourEntry =
    u"[Desktop Entry]\nType=Application\nName=Vellin background helper\nExec=vellin-agent\n"_s;

bool agentRunning()
{
    // True only once an agent owns its bus name, which can be later than the start of its process.
    // Needs a session bus, since the interface is used without a check.
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(agentName).value();
}

void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed QVERIFY marks the test as failed but returns only from this helper, so the caller
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The Exec value's program, read back by the Desktop Entry rules (one quoted argument).
QString programOfExec(const QString &exec)
{
    // A value that is not quoted gives an empty string, which cannot equal the agent's path in the
    // comparison.
    if (exec.size() < 2 || !exec.startsWith(u'"') || !exec.endsWith(u'"'))
        return QString();
    QString program;
    const QString quoted = exec.mid(1, exec.size() - 2);
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const QChar c = quoted.at(i);
        // Skips a backslash, or the first of two percent signs, and takes the next character as it
        // is. So \$HOME %%u is read back as $HOME %u. A lone percent sign, or a backslash at the
        // very end, is kept.
        if ((c == u'\\' || (c == u'%' && i + 1 < quoted.size() && quoted.at(i + 1) == u'%')) &&
            i + 1 < quoted.size())
            ++i;
        program += quoted.at(i);
    }
    return program;
}

// The application finds the agent at <its folder>/../libexec/vellin-agent, so the test runs
// as a copy of itself inside a temporary prefix with a fake agent installed beside it. The
// prefix's name holds characters that the autostart entry's Exec line must quote.
int runInsidePrefix()
{
    // The folder is deleted when this object goes out of scope, so the function must wait for the
    // child before it returns.
    QTemporaryDir prefix(QDir::tempPath() + u"/vellin prefix $HOME %u-XXXXXX"_s);
    const QString test = prefix.path() + u"/bin/tst_helpercontrol"_s;
    const QString agent = prefix.path() + u"/libexec/vellin-agent"_s;
    // The folders have to exist before the copies are made, and the first step that fails stops
    // the rest.
    if (!QDir().mkpath(prefix.path() + u"/bin"_s) || !QDir().mkpath(prefix.path() + u"/libexec"_s) ||
        !QFile::copy(QCoreApplication::applicationFilePath(), test) ||
        !QFile::copy(QStringLiteral(FAKE_AGENT), agent)) {
        qCritical("could not lay out the prefix %s", qPrintable(prefix.path()));
        return 1;
    }
    QProcess run;
    // Lets the child's test results appear as this process's own output.
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this the copy would lay out a prefix and start a copy of its own, and so on without
    // end.
    environment.insert(QString::fromLatin1(insidePrefixVariable), u"1"_s);
    run.setProcessEnvironment(environment);
    // Drops the program name and hands on the rest, so test names and options given to the outer
    // process reach the real run.
    run.start(test, QCoreApplication::arguments().mid(1));
    // Waits without a time limit. A child that could not start or that crashed has no usable exit
    // code, so it counts as a failure.
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit)
        return 1;
    return run.exitCode();
}

} // namespace

// HelperControl on real autostart files, a real session bus and a fake agent program.
class TestHelperControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init and cleanup around each data row, not just once for each test function.
    void init();
    void cleanup();

    void reportsStates_data();
    void reportsStates();
    void turnsOnAndOff();
    void endsAnAgentStartedAMomentAgo();
    void replacesAnAgentEndedAMomentAgo();
    void turnsOffOverASystemWideEntry();
    void reportsTurnOnFailures_data();
    void reportsTurnOnFailures();
    void reportsTurnOffFailures();
    void quitsRunningAgents();
    void opensStartupSettings_data();
    void opensStartupSettings();

private:
    QString userEntryPath() const;
    QString systemEntryPath() const;
    void setAgentPresent(bool present);
    void verifyValidEntry(const QString &path);

    std::unique_ptr<TestEnvironment> environment;
    QString systemConfig;
};

void TestHelperControl::initTestCase()
{
    // One home for the whole run: QSettings keeps the first configuration folder it sees.
    environment = std::make_unique<TestEnvironment>();
    systemConfig = environment->makeFolder(u"etc/xdg"_s);
    // Replaces the machine's own list of system-wide folders, so entries installed there cannot
    // change the results.
    qputenv("XDG_CONFIG_DIRS", systemConfig.toUtf8());
}

void TestHelperControl::init()
{
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    // Removes the build number that an earlier turnOn stored. reportsTurnOnFailures relies on
    // finding none.
    Identifiers::preferences().clear();
}

void TestHelperControl::cleanup()
{
    HelperControl::quitRunningAgents();
    // The bus name is shared by all rows, so the next one must not start while an old agent still
    // holds it.
    QTRY_VERIFY_WITH_TIMEOUT(!agentRunning(), busyMachineTimeoutMs);
    // Undoes the renaming by rows that test a missing agent.
    setAgentPresent(true);
    // The autostart path is a folder in most tests but a plain file in one failure test. This call
    // clears the first case and the next line the second.
    QDir(environment->configHome() + u"/autostart"_s).removeRecursively();
    QFile::remove(environment->configHome() + u"/autostart"_s);
    QDir(systemConfig + u"/autostart"_s).removeRecursively();
}

QString TestHelperControl::userEntryPath() const
{
    return environment->configHome() + u"/autostart/"_s + Identifiers::autostartFileName;
}

QString TestHelperControl::systemEntryPath() const
{
    return systemConfig + u"/autostart/"_s + Identifiers::autostartFileName;
}

// Hides the agent by renaming it within its folder, and brings it back the same way. A call that
// asks for the present situation changes nothing, so cleanup can call it after every row.
void TestHelperControl::setAgentPresent(bool present)
{
    const QString agent = Processes::agentPath();
    const QString away = agent + u".away"_s;
    if (present && QFile::exists(away))
        QFile::rename(away, agent);
    if (!present && QFile::exists(agent))
        QFile::rename(agent, away);
}

void TestHelperControl::verifyValidEntry(const QString &path)
{
    QProcess validate;
    validate.start(u"desktop-file-validate"_s, {path});
    // Also fails if the validator is not installed, because a process that never started cannot
    // finish.
    QVERIFY(validate.waitForFinished(busyMachineTimeoutMs));
    const QByteArray output = validate.readAllStandardOutput() + validate.readAllStandardError();
    // The output is searched as well as the exit code, so any mention of an error fails the entry,
    // while other remarks pass.
    QVERIFY2(validate.exitCode() == 0 && !output.contains("error"), output.constData());
}

void TestHelperControl::reportsStates_data()
{
    QTest::addColumn<QString>("userEntry");
    QTest::addColumn<QString>("systemEntry");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("agentPresent");
    QTest::addColumn<HelperControl::State>("state");

    using State = HelperControl::State;
    // An empty text means that the row writes no file at that place.
    const QString none;
    QTest::newRow("no entry") << none << none << u"GNOME"_s << true << State::off;
    QTest::newRow("our entry") << ourEntry << none << u"GNOME"_s << true << State::on;
    QTest::newRow("hidden by the desktop")
        << ourEntry + u"Hidden=true\n"_s << none << u"GNOME"_s << true << State::needsApproval;
    // Differs from the row above only by the second key. That key marks the hiding as our own, so
    // the state is off and not needsApproval.
    QTest::newRow("hidden by our turn-off") << ourEntry + u"Hidden=true\nX-Vellin-Turned-Off=true\n"_s << none
                                            << u"GNOME"_s << true << State::off;
    QTest::newRow("switched off in GNOME") << ourEntry + u"X-GNOME-Autostart-enabled=false\n"_s << none
                                           << u"GNOME"_s << true << State::needsApproval;
    QTest::newRow("switched on in GNOME")
        << ourEntry + u"X-GNOME-Autostart-enabled=true\n"_s << none << u"GNOME"_s << true << State::on;
    QTest::newRow("only KDE, on GNOME")
        << ourEntry + u"OnlyShowIn=KDE;\n"_s << none << u"GNOME"_s << true << State::needsApproval;
    QTest::newRow("only KDE, on KDE")
        << ourEntry + u"OnlyShowIn=KDE;\n"_s << none << u"KDE"_s << true << State::on;
    // XDG_CURRENT_DESKTOP is a list separated by colons, and a match on its second name is enough.
    QTest::newRow("only GNOME, on ubuntu:GNOME")
        << ourEntry + u"OnlyShowIn=GNOME;\n"_s << none << u"ubuntu:GNOME"_s << true << State::on;
    // With no desktop named, nothing can match OnlyShowIn, so the entry does not count as on.
    QTest::newRow("only KDE, no desktop named")
        << ourEntry + u"OnlyShowIn=KDE;\n"_s << none << QString() << true << State::needsApproval;
    QTest::newRow("not XFCE, on XFCE")
        << ourEntry + u"NotShowIn=XFCE;LXQt;\n"_s << none << u"XFCE"_s << true << State::needsApproval;
    QTest::newRow("not XFCE, on GNOME")
        << ourEntry + u"NotShowIn=XFCE;\n"_s << none << u"GNOME"_s << true << State::on;
    QTest::newRow("system-wide entry") << none << ourEntry << u"GNOME"_s << true << State::on;
    QTest::newRow("system-wide entry, our turn-off")
        << ourEntry + u"Hidden=true\nX-Vellin-Turned-Off=true\n"_s << ourEntry << u"GNOME"_s << true
        << State::off;
    QTest::newRow("system-wide entry hidden")
        << none << ourEntry + u"Hidden=true\n"_s << u"XFCE"_s << true << State::needsApproval;
    QTest::newRow("system-wide entry only KDE, on GNOME")
        << none << ourEntry + u"OnlyShowIn=KDE;\n"_s << u"GNOME"_s << true << State::needsApproval;
    // The user's file replaces the system-wide one as a whole. Keys are not merged, so the lower
    // file's Hidden has no effect.
    QTest::newRow("user entry shadows a hidden system-wide one")
        << ourEntry << ourEntry + u"Hidden=true\n"_s << u"GNOME"_s << true << State::on;
    // Even a file that holds no entry shadows the system-wide one, which would give on if it were
    // used instead.
    QTest::newRow("unreadable user file shadows system-wide entry")
        << u"garbage\n"_s << ourEntry << u"GNOME"_s << true << State::off;
    // A missing agent outweighs the entries: this row would be on and the next one off if the
    // program were there.
    QTest::newRow("agent missing, our entry") << ourEntry << none << u"GNOME"_s << false << State::missing;
    QTest::newRow("agent missing, no entry") << none << none << u"GNOME"_s << false << State::missing;
}

void TestHelperControl::reportsStates()
{
    QFETCH(QString, userEntry);
    QFETCH(QString, systemEntry);
    QFETCH(QString, desktop);
    QFETCH(bool, agentPresent);
    QFETCH(HelperControl::State, state);

    if (!userEntry.isEmpty())
        writeFile(userEntryPath(), userEntry);
    if (!systemEntry.isEmpty())
        writeFile(systemEntryPath(), systemEntry);
    qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    setAgentPresent(agentPresent);

    QCOMPARE(HelperControl::currentState(), state);
}

void TestHelperControl::turnsOnAndOff()
{
    QCOMPARE(HelperControl::currentState(), HelperControl::State::off);

    QCOMPARE(HelperControl::turnOn(), std::nullopt);
    QCOMPARE(HelperControl::currentState(), HelperControl::State::on);
    verifyValidEntry(userEntryPath());
    const auto entry = DesktopEntryFile::read(userEntryPath());
    QVERIFY(entry);
    // The prefix's path holds a space, a dollar sign and a percent sign, so this passes only if
    // the quoting can be undone exactly.
    QCOMPARE(programOfExec(entry->string(u"Exec"_s)), Processes::agentPath());
    QTRY_VERIFY_WITH_TIMEOUT(agentRunning(), busyMachineTimeoutMs);
    QCOMPARE(Identifiers::preferences().value(Identifiers::agentRegisteredBuildKey).toString(),
             HelperControl::buildNumber());

    QCOMPARE(HelperControl::turnOff(), std::nullopt);
    // With no system-wide entry to cover, turning off removes the user's file instead of leaving a
    // hidden one.
    QVERIFY(!QFile::exists(userEntryPath()));
    QCOMPARE(HelperControl::currentState(), HelperControl::State::off);
    QTRY_VERIFY_WITH_TIMEOUT(!agentRunning(), busyMachineTimeoutMs);
}

void TestHelperControl::endsAnAgentStartedAMomentAgo()
{
    QCOMPARE(HelperControl::turnOn(), std::nullopt);
    // Started: its program runs, though it need not own its name yet.
    QVERIFY(Processes::anyRuns(Processes::agentPath()));
    QCOMPARE(HelperControl::turnOff(), std::nullopt);

    // Left running, it would take its name and stay.
    QTRY_VERIFY_WITH_TIMEOUT(!Processes::anyRuns(Processes::agentPath()), busyMachineTimeoutMs);
    QVERIFY(!agentRunning());
}

void TestHelperControl::replacesAnAgentEndedAMomentAgo()
{
    QCOMPARE(HelperControl::turnOn(), std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(agentRunning(), busyMachineTimeoutMs);
    const uint before = QDBusConnection::sessionBus().interface()->servicePid(agentName).value();

    QCOMPARE(HelperControl::turnOff(), std::nullopt);
    // Follows at once, when the old agent may still be ending and holding the name. Taking it for
    // a running agent would leave none in the end.
    QCOMPARE(HelperControl::turnOn(), std::nullopt);

    // With no owner the reply is an error and its value is 0. The wait below therefore goes on
    // both while no agent owns the name and while the old one does.
    const auto owner = [] {
        return QDBusConnection::sessionBus().interface()->servicePid(agentName).value();
    };
    QTRY_VERIFY_WITH_TIMEOUT(owner() != 0 && owner() != before, busyMachineTimeoutMs);
}

void TestHelperControl::turnsOffOverASystemWideEntry()
{
    writeFile(systemEntryPath(), ourEntry);
    QCOMPARE(HelperControl::turnOn(), std::nullopt);
    QCOMPARE(HelperControl::currentState(), HelperControl::State::on);

    QCOMPARE(HelperControl::turnOff(), std::nullopt);
    QCOMPARE(HelperControl::currentState(), HelperControl::State::off);
    const auto hiding = DesktopEntryFile::read(userEntryPath());
    QVERIFY(hiding);
    // Deleting the user's file would bring the system-wide entry back into force, so turning off
    // has to leave a file that hides it.
    QCOMPARE(hiding->boolean(u"Hidden"_s), true);
    verifyValidEntry(userEntryPath());
    QVERIFY(QFile::exists(systemEntryPath()));
    QTRY_VERIFY_WITH_TIMEOUT(!agentRunning(), busyMachineTimeoutMs);

    // Turning on again must get past the hiding file that turnOff has just left.
    QCOMPARE(HelperControl::turnOn(), std::nullopt);
    QCOMPARE(HelperControl::currentState(), HelperControl::State::on);
}

void TestHelperControl::reportsTurnOnFailures_data()
{
    QTest::addColumn<QString>("fault");

    QTest::newRow("agent missing") << u"agent missing"_s;
    QTest::newRow("autostart folder is a file") << u"autostart is a file"_s;
}

void TestHelperControl::reportsTurnOnFailures()
{
    QFETCH(QString, fault);

    if (fault == u"agent missing")
        setAgentPresent(false);
    else
        writeFile(environment->configHome() + u"/autostart"_s, u"not a folder"_s);

    const std::optional<QString> error = HelperControl::turnOn();
    QVERIFY(error);
    // The message must name what is at fault: the agent's full path in one case, the autostart
    // folder in the other.
    QVERIFY2(error->contains(fault == u"agent missing" ? Processes::agentPath() : u"autostart"_s),
             qPrintable(*error));
    // A failed attempt must leave neither a recorded build number nor a running agent.
    QVERIFY(!Identifiers::preferences().contains(Identifiers::agentRegisteredBuildKey));
    QVERIFY(!agentRunning());
}

void TestHelperControl::reportsTurnOffFailures()
{
    // Makes a folder with the entry's own name, which cannot be removed or overwritten like a
    // file.
    QDir().mkpath(userEntryPath());
    const std::optional<QString> error = HelperControl::turnOff();
    QVERIFY(error);
    QVERIFY2(error->contains(userEntryPath()), qPrintable(*error));
}

void TestHelperControl::quitsRunningAgents()
{
    QProcess agent;
    // Started directly and not through turnOn, so quitRunningAgents has to reach an agent that
    // HelperControl did not start.
    agent.start(Processes::agentPath(), {});
    QVERIFY(agent.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(agentRunning(), busyMachineTimeoutMs);

    HelperControl::quitRunningAgents();
    QVERIFY(agent.waitForFinished(busyMachineTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(!agentRunning(), busyMachineTimeoutMs);
}

void TestHelperControl::opensStartupSettings_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("opened");

    // Stands for the real autostart folder, whose path the test puts in before comparing.
    const QString folder = u"<autostart>"_s;
    QTest::newRow("KDE") << u"KDE"_s << QStringList{u"systemsettings"_s, u"kcmshell5"_s, u"xdg-open"_s}
                         << u"systemsettings kcm_autostart"_s;
    QTest::newRow("older KDE") << u"KDE"_s << QStringList{u"kcmshell5"_s, u"xdg-open"_s}
                               << u"kcmshell5 autostart"_s;
    QTest::newRow("GNOME with tweaks")
        << u"ubuntu:GNOME"_s << QStringList{u"gnome-tweaks"_s, u"xdg-open"_s} << u"gnome-tweaks"_s;
    QTest::newRow("Xfce") << u"XFCE"_s << QStringList{u"xfce4-session-settings"_s, u"xdg-open"_s}
                          << u"xfce4-session-settings"_s;
    QTest::newRow("Xfce without its settings")
        << u"XFCE"_s << QStringList{u"xdg-open"_s} << u"xdg-open "_s + folder;
    // gnome-tweaks is installed here but must not be used, since the desktop is not GNOME.
    QTest::newRow("unknown desktop") << u"Hyprland"_s << QStringList{u"gnome-tweaks"_s, u"xdg-open"_s}
                                     << u"xdg-open "_s + folder;
}

void TestHelperControl::opensStartupSettings()
{
    QFETCH(QString, desktop);
    QFETCH(QStringList, installed);
    QFETCH(QString, opened);

    // A folder for each row keeps the records of different rows apart.
    const QString bin =
        environment->makeFolder(u"fake-bin-"_s + QString::fromLatin1(QTest::currentDataTag()));
    const QString record = bin + u"/opened"_s;
    for (const QString &program : installed) {
        // Each fake program appends its own name without the path, then its arguments, such as
        // "kcmshell5 autostart". The shell is given by its full path, so the script runs even
        // though PATH holds only the fake folder.
        writeFile(bin + u'/' + program, u"#!/bin/sh\necho \"${0##*/} $*\" >> \"%1\"\n"_s.arg(record));
        QFile(bin + u'/' + program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // Only the fake programs can be found now, so no real settings window opens and a program left
    // out of the row counts as not installed.
    qputenv("PATH", bin.toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    HelperControl::openLoginItemsSettings();
    // Restored before the checks, because a failing check returns from the function early.
    qputenv("PATH", path);

    const QString autostart = environment->configHome() + u"/autostart"_s;
    // The opened program writes its record in its own time. A new QFileInfo for each try avoids a
    // remembered size.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, busyMachineTimeoutMs);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Trimming removes the line end and the space that echo leaves after a program without
    // arguments.
    QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(),
             QString(opened).replace(u"<autostart>"_s, autostart));
    if (opened.startsWith(u"xdg-open"))
        QVERIFY(QFileInfo(autostart).isDir());
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The outer process ends here with the child's result and runs no tests itself.
    if (!qEnvironmentVariableIsSet(insidePrefixVariable))
        return runInsidePrefix();
    // Kept in a local variable so that it lives until the tests are done, and installed before the
    // first of them uses HelperControl.
    const auto loginItem = LinuxPlatform::loginItem();
    HelperControl::install(*loginItem);
    TestHelperControl test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helpercontrol.moc"
