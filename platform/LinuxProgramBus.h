#pragma once

#include "ProgramBus.h"

#include <optional>

class QDBusServiceWatcher;

// The programs' names and messages on the session bus. Without a session bus nothing is
// claimed or sent, and the application is looked for among the running processes.
class LinuxProgramBus : public ProgramBus
{
    Q_OBJECT

public:
    LinuxProgramBus();

    NameClaim claim(Program program) override;
    void watchShowPrompt() override;
    bool callReopen() override;
    void watchApplication() override;
    bool applicationRunning() override;
    void postShowPrompt() override;

public Q_SLOTS:
    // Served on the bus as com.quorvane.vellin.Reopen (through the generated adaptor).
    void Reopen();

private Q_SLOTS:
    // libdbus tells its own connection that the bus is gone with a local signal.
    void noteDisconnected();

private:
    void noteApplicationOwner(const QString &oldOwner, const QString &newOwner);

    QDBusServiceWatcher *m_applicationWatcher = nullptr;
    // The bus's own record of whether the application's name has an owner, once followed.
    std::optional<bool> m_applicationOwned;
};
