#include "DesktopSession.h"
#include "EventLog.h"
#include "OwedVellin.h"
#include "ProcessGroup.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int startMs = 90000;
constexpr int answerMs = 30000;
const QString refused = u"[app] system quit while owed, showing panel, replying terminateCancel"_s;

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

QDBusMessage callManager(const QString &path, const QString &interface, const QString &method,
                         const QVariantList &arguments = {})
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(u"org.gnome.SessionManager"_s, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

QVariant managerAnswer(const QString &method)
{
    return callManager(u"/org/gnome/SessionManager"_s, u"org.gnome.SessionManager"_s, method)
        .arguments()
        .value(0);
}

QStringList clientAppIDs()
{
    QStringList ids;
    const auto clients = qdbus_cast<QList<QDBusObjectPath>>(managerAnswer(u"GetClients"_s));
    for (const QDBusObjectPath &client : clients)
        ids.append(callManager(client.path(), u"org.gnome.SessionManager.Client"_s, u"GetAppId"_s)
                       .arguments()
                       .value(0)
                       .toString());
    return ids;
}

} // namespace

// The real GNOME session manager of a headless GNOME Shell session asked to log out while
// Vellin owes an entry: through X session management, where Vellin runs as an autostarted
// program, and over the bus alone, as from GNOME 49 on.
class TestGnomeSessionEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cancelsAnXsmpLogoutWhileOwed();
    void isListedOnceInTheLogoutDialog();

private:
    void startSession();
    bool promptShown();

    std::unique_ptr<DesktopSession> desktop;
    QProcess session;
    QString sessionLog;
};

void TestGnomeSessionEnd::init()
{
    // Each test starts a session of its own, with only its own way of starting Vellin.
    QFile::remove(EventLog::path());
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  u"/autostart/vellin.desktop"_s);
    OwedVellin::prepare();
    QVERIFY(DesktopSession::prepareGnomeShell());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY(writeFile(config + u"/gnome-session/sessions/vellin-test.session"_s,
                      u"[GNOME Session]\nName=Vellin test\nRequiredComponents=vellin-test-shell;\n"_s));
    // The shell must be up before the programs of the session start, or they get no DISPLAY.
    QVERIFY(writeFile(data + u"/applications/vellin-test-shell.desktop"_s,
                      u"[Desktop Entry]\nType=Application\nName=Test shell\nExec="_s +
                          DesktopSession::gnomeShellCommand().join(u' ') +
                          u"\nX-GNOME-Autostart-Phase=DisplayServer\nX-GNOME-AutoRestart=false\n"_s));
    sessionLog = QDir::homePath() + u"/gnome-session.log"_s;
    desktop = std::make_unique<DesktopSession>(DesktopSession::Kind::gnomeShell);
}

void TestGnomeSessionEnd::cleanup()
{
    desktop.reset();
    if (session.state() != QProcess::NotRunning)
        ProcessGroup::end(session);
}

void TestGnomeSessionEnd::startSession()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s);
    environment.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
    session.setProcessEnvironment(environment);
    ProcessGroup::lead(session);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.setStandardOutputFile(sessionLog);
    session.start(u"/usr/libexec/gnome-session-binary"_s, {u"--builtin"_s, u"--session=vellin-test"_s,
                                                           u"--disable-acceleration-check"_s, u"--debug"_s});
    QVERIFY(session.waitForStarted());
    const QString failure = desktop->attachToGnomeShell(sessionLog);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

bool TestGnomeSessionEnd::promptShown()
{
    const QList<DesktopWindow> windows = desktop->windows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const DesktopWindow &window) {
        return window.title == u"Vellin"_s && !window.hidden;
    });
}

// GNOME 43 and the desktops with X session management: the logout is called off, and the
// prompt is in front.
void TestGnomeSessionEnd::cancelsAnXsmpLogoutWhileOwed()
{
    const QString autostart = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              u"/autostart/vellin.desktop"_s;
    QVERIFY(writeFile(autostart, u"[Desktop Entry]\nType=Application\nName=Vellin\nExec="_s +
                                     QStringLiteral(VELLIN_PATH) + u'\n'));
    startSession();
    // Vellin joins the X session manager as it starts, before its prompt shows.
    QTRY_VERIFY_WITH_TIMEOUT(promptShown(), startMs);

    callManager(u"/org/gnome/SessionManager"_s, u"org.gnome.SessionManager"_s, u"Logout"_s, {1u});
    QTRY_VERIFY2_WITH_TIMEOUT(readAll(EventLog::path()).contains(refused),
                              qPrintable(readAll(EventLog::path())), answerMs);
    QVERIFY(readAll(EventLog::path()).contains(u"[app] terminate requested: reason=xsmp"_s));
    // The manager is back in its running phase only when the end of the session was called off.
    QTRY_VERIFY2_WITH_TIMEOUT(managerAnswer(u"IsSessionRunning"_s).toBool(),
                              qPrintable(readAll(sessionLog).right(3000)), answerMs);
    QVERIFY(promptShown());
}

// Over the bus alone the logout cannot be refused: GNOME's dialog names Vellin, once, with its
// reason, as long as its desktop entry is installed with the program on PATH.
void TestGnomeSessionEnd::isListedOnceInTheLogoutDialog()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY(writeFile(data + u"/applications/com.quorvane.vellin.desktop"_s,
                      readAll(QStringLiteral(VELLIN_DESKTOP_ENTRY))));
    qputenv("PATH", QFileInfo(QStringLiteral(VELLIN_PATH)).path().toUtf8() + ':' + qgetenv("PATH"));
    startSession();
    OwedVellin vellin;
    QVERIFY(vellin.start(desktop->clientEnvironment()));
    QTRY_VERIFY_WITH_TIMEOUT(
        readAll(EventLog::path()).contains(u"[app] blocking logout and shutdown while owed"_s), startMs);
    QTRY_VERIFY_WITH_TIMEOUT(clientAppIDs().contains(u"com.quorvane.vellin"_s), startMs);

    callManager(u"/org/gnome/SessionManager"_s, u"org.gnome.SessionManager"_s, u"Logout"_s, {1u});
    QTRY_VERIFY_WITH_TIMEOUT(readAll(EventLog::path()).contains(refused), answerMs);
    // Each entry of the dialog's list is one inhibitor or one refusing answer.
    const QString entries =
        u"Main.layoutManager.modalDialogGroup.get_children()"
        u".filter(d => d.visible && d._applicationSection)"
        u".map(d => d._applicationSection.list.get_children().map(e => e.title + ' | ' + e.description))"_s;
    QTRY_VERIFY_WITH_TIMEOUT(desktop->evalInShell(entries).contains(u"[["_s), answerMs);
    const QString listed = desktop->evalInShell(entries);
    QVERIFY2(listed.count(u"Vellin | "_s) == 1 && listed.contains(u"Vellin | An entry is still owed."_s),
             qPrintable(listed));
}

QTEST_GUILESS_MAIN(TestGnomeSessionEnd)
#include "tst_gnomesessionend.moc"
