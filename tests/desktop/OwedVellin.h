#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The real application in the test's HOME, owing yesterday's entry of one required log
// ("Work", folder ~/journal), past its first run. Ended with SIGTERM, as a logout would.
class OwedVellin
{
public:
    // Writes the configuration and progress that make the entry owed.
    static void prepare();
    static QString journal();

    ~OwedVellin();
    bool start(const QProcessEnvironment &environment);
    void stop();
    // The texts of the drafts and entries in the journal folder, together.
    static QString writtenText();

    QProcess process;
};
