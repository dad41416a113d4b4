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

    enum class Streams
    {
        inherited,
        // On /dev/null: a helper started from a terminal or a pipe (`vellin --register | cat`)
        // must not hold them open for as long as it runs.
        none
    };

    // The program started in the background from the home folder, in a session of its own, so
    // that it never keeps the caller's folder busy; its process id goes to `pid` when asked for.
    static std::optional<QString> startDetached(const QString &path, qint64 *pid = nullptr,
                                                Streams streams = Streams::inherited);
};
