#pragma once

#include "Processes.h"

#include <QStringList>

// Processes in memory: launches, revealed files and opened addresses are recorded; a launch
// fails with the description the test sets.
class FakeProcesses : public Processes
{
public:
    std::optional<QString> launch(const QString &path) override;
    void revealFile(const QString &path) override { revealed.append(path); }
    bool openAddress(const QUrl &address) override;

    std::optional<QString> launchFailure;
    // Schemes the desktop has a handler for.
    QStringList handledSchemes{QStringLiteral("https")};
    QList<QUrl> opened;
    QStringList launched;
    QStringList revealed;
};
