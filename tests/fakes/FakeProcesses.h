#pragma once

#include "Processes.h"

#include <QStringList>

// Processes in memory: launches and revealed files are recorded, and a launch fails with the
// description the test sets.
class FakeProcesses : public Processes
{
public:
    std::optional<QString> launch(const QString &path) override;
    void revealFile(const QString &path) override { revealed.append(path); }

    std::optional<QString> launchFailure;
    QStringList launched;
    QStringList revealed;
};
