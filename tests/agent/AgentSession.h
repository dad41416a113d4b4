#pragma once

#include <QDateTime>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// One agent in a build-tree layout of its own (<prefix>/libexec/vellin-agent beside
// <prefix>/bin/vellin), on a faked clock that the test can move, with its EventLog read back
// as plain messages.
class AgentSession
{
public:
    // What stands at <prefix>/bin/vellin.
    enum class Application
    {
        fixture,
        exitsAtOnce,
        notExecutable,
        folder,
        missing
    };

    // The prefix lies in a fresh temporary folder, below the given relative path.
    explicit AgentSession(const QString &prefixBelow = QString(), const QString &base = QString());
    ~AgentSession();

    QString prefix() const;
    void installApplication(Application application);
    void setClock(const QDateTime &moment);

    qint64 startAgent(const QMap<QString, QString> &environmentChanges = {});
    // The agent's exit code once it has ended by itself, none while it runs on.
    std::optional<int> waitForAgentToEnd(int timeoutMs);
    // Starts the application the way a user would, with the agent's environment.
    void startApplication();
    // Ends every process that runs this session's application, each by its pid; false when
    // one is still there after a wait.
    [[nodiscard]] bool endApplication() const;
    // Runs a second agent of the same layout to its end.
    QProcess::ExitStatus runSecondAgent(int *exitCode);
    QProcessEnvironment environment() const;
    QString recordPath() const;

    // The agent's messages in the EventLog, without timestamps; the application's own lines
    // ("[app] ", "[draft] ") are left out.
    static QStringList messages();
    static QStringList lines();

private:
    QTemporaryDir root;
    QString prefixPath;
    QString clockPath;
    std::unique_ptr<QProcess> agent;
};
