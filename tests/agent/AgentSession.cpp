/*
 * Builds a throwaway install tree in a temporary folder, runs the agent from it on a faked clock
 * and reads its log back as lines. The constructor fixes the paths, writes the clock file and
 * copies the agent in; what stands in the application's place is left to installApplication(). The
 * agent, a second agent and the application all take their variables from environment(), so they
 * share one clock file and one record path. waitForAgentToEnd() needs an earlier startAgent(),
 * which creates the process object it waits on.
 */
#include "AgentSession.h"

#include "EventLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// The date takes 10 characters, the time 8 and the two spaces one each, which makes 20.
constexpr qsizetype timestampLength = 20; // "yyyy-MM-dd HH:mm:ss "

void copyExecutable(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy() refuses to overwrite, so an earlier file has to go first.
    QFile::remove(to);
    QFile::copy(from, to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup);
}

void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    file.close();
    // Set on every write, because truncating a file that already exists keeps its old mode.
    file.setPermissions(permissions);
}

} // namespace

AgentSession::AgentSession(const QString &prefixBelow, const QString &base)
    : root(base.isEmpty() ? QDir::tempPath() + u"/vellin-agent-test-XXXXXX"_s : base + u"/XXXXXX"_s)
{
    // With an empty prefixBelow the joined path ends in a slash, which cleanPath() drops.
    prefixPath = QDir::cleanPath(root.path() + u'/' + prefixBelow);
    clockPath = root.path() + u"/clock"_s;
    setClock(QDateTime(QDate(2024, 3, 4), QTime(21, 0)));
    copyExecutable(QStringLiteral(VELLIN_AGENT_PATH), prefixPath + u"/libexec/vellin-agent"_s);
}

AgentSession::~AgentSession()
{
    // Null when startAgent() was never called. The agent is ended in the body because the
    // temporary folder it runs from is removed afterwards, when the members are destroyed.
    if (agent) {
        agent->kill();
        agent->waitForFinished();
    }
}

QString AgentSession::prefix() const
{
    return prefixPath;
}

void AgentSession::installApplication(Application application)
{
    const QString path = prefixPath + u"/bin/vellin"_s;
    const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // May be called again while the agent runs: a test can start with nothing here and put the
    // fixture in later.
    switch (application) {
    case Application::fixture:
        copyExecutable(QStringLiteral(VELLIN_FIXTURE_APP_PATH), path);
        break;
    case Application::exitsAtOnce:
        writeFile(path, "#!/bin/sh\nexit 0\n", runnable);
        break;
    case Application::notExecutable:
        // The same script without the execute bit: the file is there but cannot be started.
        writeFile(path, "#!/bin/sh\nexit 0\n", QFile::ReadOwner | QFile::WriteOwner);
        break;
    case Application::folder:
        QDir().mkpath(path);
        break;
    case Application::missing:
        QFile::remove(path);
        break;
    }
}

void AgentSession::setClock(const QDateTime &moment)
{
    // libfaketime re-reads this file on every call: rewriting it jumps the agent's clock.
    writeFile(clockPath, "@" + moment.toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8() + "\n",
              QFile::ReadOwner | QFile::WriteOwner);
}

QProcessEnvironment AgentSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_PRELOAD"_s, QStringLiteral(VELLIN_FAKETIME_LIBRARY));
    environment.insert(u"FAKETIME_TIMESTAMP_FILE"_s, clockPath);
    // Without this libfaketime keeps a clock reading for a while, and a jump made by setClock()
    // would show only later.
    environment.insert(u"FAKETIME_NO_CACHE"_s, u"1"_s);
    // Timers and timeouts run on the monotonic clock; left real, they keep their pace when the
    // wall clock jumps.
    environment.insert(u"FAKETIME_DONT_FAKE_MONOTONIC"_s, u"1"_s);
    // The real application would otherwise look for a display it does not need here.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"VELLIN_FIXTURE_RECORD"_s, recordPath());
    return environment;
}

// Goes by the executable link in /proc and not by a bus name, so it also finds an application that
// was started without a session bus.
bool AgentSession::endApplication() const
{
    const QString application = QFileInfo(prefixPath + u"/bin/vellin"_s).canonicalFilePath();
    const auto runningPids = [&application] {
        QList<pid_t> pids;
        const QStringList processes = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &process : processes) {
            if (QFileInfo(u"/proc/"_s + process + u"/exe"_s).symLinkTarget() == application)
                pids.append(pid_t(process.toInt()));
        }
        return pids;
    };
    for (const pid_t pid : runningPids())
        ::kill(pid, SIGKILL);
    // A killed process may linger for a moment, so /proc is scanned again until no match is left
    // or the default wait of qWaitFor() runs out.
    return QTest::qWaitFor([&runningPids] { return runningPids().isEmpty(); });
}

QString AgentSession::recordPath() const
{
    return root.path() + u"/showPrompt.record"_s;
}

qint64 AgentSession::startAgent(const QMap<QString, QString> &environmentChanges)
{
    QProcessEnvironment agentEnvironment = environment();
    // Applied last, so a change replaces the value that environment() set for the same name.
    for (auto change = environmentChanges.cbegin(); change != environmentChanges.cend(); ++change)
        agentEnvironment.insert(change.key(), change.value());
    agent = std::make_unique<QProcess>();
    agent->setProcessEnvironment(agentEnvironment);
    agent->setProcessChannelMode(QProcess::ForwardedChannels);
    agent->start(prefixPath + u"/libexec/vellin-agent"_s, {});
    agent->waitForStarted();
    // 0 if the agent could not be started.
    return agent->processId();
}

std::optional<int> AgentSession::waitForAgentToEnd(int timeoutMs)
{
    // A crash gives no exit code either, just like running out of time.
    if (!agent->waitForFinished(timeoutMs) || agent->exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return agent->exitCode();
}

void AgentSession::startApplication()
{
    QProcess application;
    application.setProcessEnvironment(environment());
    application.setProgram(prefixPath + u"/bin/vellin"_s);
    // Detached, because a QProcess kills its child when it is destroyed, and this one is gone when
    // the method returns.
    application.startDetached();
}

QProcess::ExitStatus AgentSession::runSecondAgent(int *exitCode)
{
    QProcess second;
    second.setProcessEnvironment(environment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(prefixPath + u"/libexec/vellin-agent"_s, {});
    second.waitForFinished(30000);
    *exitCode = second.exitCode();
    return second.exitStatus();
}

QStringList AgentSession::lines()
{
    QFile log(EventLog::path());
    // A log that cannot be opened yet reads as no lines, so callers can poll from the moment they
    // start the agent.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList result = QString::fromUtf8(log.readAll()).split(u'\n');
    // Text that ends in a line break splits into one empty piece too many: "a\nb\n" gives "a", "b"
    // and "".
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

QStringList AgentSession::messages()
{
    QStringList result;
    for (const QString &line : lines()) {
        // "2024-03-04 21:00:00 didWake" becomes "didWake".
        const QString message = line.mid(timestampLength);
        if (!message.startsWith(u"[app] "_s) && !message.startsWith(u"[draft] "_s))
            result.append(message);
    }
    return result;
}
