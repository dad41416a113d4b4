#pragma once

#include "SessionEnd.h"

#include <QDBusUnixFileDescriptor>
#include <optional>

// GNOME's session manager on the session bus, joined only where no X session manager asks the
// application already (GNOME 49 has none); GNOME's logout inhibitor and logind's shutdown
// inhibitor in block mode. Without a bus the matching part does nothing.
class LinuxSessionEnd : public SessionEnd
{
    Q_OBJECT

public:
    void registerClient() override;
    void answerQueryEndSession(bool ok, const QString &reason) override;
    void setBlocking(bool block, const QString &reason) override;

private:
    void takeBlocks(const QString &reason);
    void releaseBlocks();

    std::optional<QString> m_clientPath;
    std::optional<uint> m_logoutCookie;
    // logind keeps the block while this end of its pipe is open.
    QDBusUnixFileDescriptor m_shutdownBlock;
};
