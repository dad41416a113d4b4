/*
 * Takes part in GNOME's end-of-session dialogue and holds back logout and shutdown on request.
 * registerClient() obtains a client path, on which the session manager's questions arrive as
 * signals; answerQueryEndSession() replies on the same path and does nothing without one.
 * setBlocking() takes or releases two independent blocks, a GNOME cookie and a logind descriptor,
 * and a held cookie also changes how a refusal is worded.
 */
#include "LinuxSessionEnd.h"

#include "GnomeSessionClientInterface.h"
#include "GnomeSessionManagerInterface.h"
#include "Identifiers.h"
#include "LogindManagerInterface.h"
#include "SessionBus.h"

using namespace Qt::StringLiterals;

namespace {

const QString gnomeName = u"org.gnome.SessionManager"_s;
const QString gnomePath = u"/org/gnome/SessionManager"_s;
constexpr uint logoutFlag = 1;

OrgGnomeSessionManagerInterface gnomeManager()
{
    return OrgGnomeSessionManagerInterface(gnomeName, gnomePath, SessionBus::connection());
}

} // namespace

void LinuxSessionEnd::registerClient()
{
    // A session with X session management asks the application through it already.
    if (m_clientPath || !qEnvironmentVariableIsEmpty("SESSION_MANAGER") || !SessionBus::connected())
        return;
    const QDBusReply<QDBusObjectPath> reply =
        gnomeManager().RegisterClient(Identifiers::desktopId, qEnvironmentVariable("DESKTOP_AUTOSTART_ID"));
    // The path stays unset after a failure, so answers are skipped and a later registerClient()
    // call tries again.
    if (!reply.isValid())
        return;
    m_clientPath = reply.value().path();
    using Client = OrgGnomeSessionManagerClientPrivateInterface;
    // Parented to this object, since the signals arrive only while the proxy lives.
    auto *client = new Client(gnomeName, *m_clientPath, SessionBus::connection(), this);
    connect(client, &Client::QueryEndSession, this, [this] { Q_EMIT queryEndSession(); });
    connect(client, &Client::EndSession, this, [this] { Q_EMIT endSession(); });
    connect(client, &Client::Stop, this, [this] { Q_EMIT stopRequested(); });
}

void LinuxSessionEnd::answerQueryEndSession(bool ok, const QString &reason)
{
    if (!m_clientPath)
        return;
    // GNOME's logout dialog lists every standing inhibitor and every refusal apart: with the logout
    // inhibitor held, it names Vellin and its reason already, and a refusal would list it twice.
    const bool saidByInhibitor = !ok && m_logoutCookie;
    OrgGnomeSessionManagerClientPrivateInterface client(gnomeName, *m_clientPath, SessionBus::connection());
    // With ok false and a cookie held, this sends true and an empty reason, leaving the objection
    // to the inhibitor. With ok false and no cookie, it sends false with the reason.
    client.EndSessionResponse(ok || saidByInhibitor, saidByInhibitor ? QString() : reason).waitForFinished();
}

void LinuxSessionEnd::setBlocking(bool block, const QString &reason)
{
    if (block)
        takeBlocks(reason);
    else
        releaseBlocks();
}

void LinuxSessionEnd::takeBlocks(const QString &reason)
{
    // Each block is checked by itself, so a repeated call fills in only one that is missing, and a
    // block already held keeps the reason it was taken with.
    if (!m_logoutCookie && SessionBus::connected()) {
        const QDBusReply<uint> cookie = gnomeManager().Inhibit(Identifiers::desktopId, 0, reason, logoutFlag);
        if (cookie.isValid())
            m_logoutCookie = cookie.value();
    }
    if (!m_shutdownBlock.isValid() && QDBusConnection::systemBus().isConnected()) {
        OrgFreedesktopLogin1ManagerInterface logind(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
                                                    QDBusConnection::systemBus());
        const QDBusReply<QDBusUnixFileDescriptor> pipe =
            logind.Inhibit(u"shutdown"_s, u"Vellin"_s, reason, u"block"_s);
        if (pipe.isValid())
            m_shutdownBlock = pipe.value();
    }
}

void LinuxSessionEnd::releaseBlocks()
{
    if (m_logoutCookie)
        gnomeManager().Uninhibit(*m_logoutCookie).waitForFinished();
    // The cookie is forgotten even if Uninhibit failed, so the next setBlocking(true) asks for a
    // new one.
    m_logoutCookie.reset();
    // Replacing the descriptor is the whole release on logind's side; there is no call to make.
    m_shutdownBlock = QDBusUnixFileDescriptor();
}
