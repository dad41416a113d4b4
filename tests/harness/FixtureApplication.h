#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

// Stands in for the application in the agent's session tests: owns the application's bus
// name, so the agent sees it running, and records every showPrompt that reaches it.
class FixtureApplication : public QObject
{
    Q_OBJECT

public:
    // Deliveries are appended, one line each, to the file named by this variable.
    static inline const char recordVariable[] = "VELLIN_FIXTURE_RECORD";

    static constexpr std::chrono::seconds busLessLifetime{60};
    static inline const QString syncPath = QStringLiteral("/fixture");

    // False when the name is taken.
    bool start();

public Q_SLOTS:
    // Answered only after every signal that reached the fixture before the call is handled,
    // so a test that gets the answer finds those showPrompts recorded.
    Q_SCRIPTABLE void sync() {}

private Q_SLOTS:
    void recordShowPrompt();
    void quitWhenBusIsGone();

private:
    QTimer busCheck;
};
