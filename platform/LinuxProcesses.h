#pragma once

#include "Processes.h"

// Programs started detached from the home folder; files shown through the desktop's file
// manager on the session bus, else by opening their folder.
class LinuxProcesses : public Processes
{
public:
    std::optional<QString> launch(const QString &path) override;
    void revealFile(const QString &path) override;
    bool openAddress(const QUrl &address) override;

    // The program started in the background from the home folder, so that it never keeps the
    // caller's folder busy; its process id goes to `pid` when asked for.
    static std::optional<QString> startDetached(const QString &path, qint64 *pid = nullptr);
};
