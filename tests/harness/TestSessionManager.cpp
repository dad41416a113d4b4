/*
 * Plays the manager's side of the X session protocol from within the Qt event loop. The
 * constructor registers newClient with libSM and opens listening sockets; accept takes connections
 * from them, and watch passes their incoming messages to libICE, which leads to the callbacks
 * below. These find the manager through their data pointer, record answers and keep track of one
 * current client. saveYourself, cancelShutdown and die send to that client, so they need hasClient
 * to be true.
 */
#include "TestSessionManager.h"

#include <QSocketNotifier>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The pointer is the one given to SmsInitialize, which newClient stores again beside each
// callback.
TestSessionManager *self(SmPointer data)
{
    return static_cast<TestSessionManager *>(data);
}

// A client that goes away is the test's business, not a reason to end the test program.
void ignoreIOError(IceConn)
{
}

// Tests connect without ICE authority files.
Bool allowAnyHost(char *)
{
    return True;
}

Status registerClient(SmsConn connection, SmPointer, char *previousID)
{
    // The callback owns the previous id, which is null for a new client; free accepts that. Any
    // previous id is ignored and a new one is given.
    std::free(previousID);
    char *id = SmsGenerateClientID(connection);
    return SmsRegisterClientReply(connection, id ? id : strdup("vellin-test-client"));
}

void interactRequest(SmsConn connection, SmPointer data, int)
{
    self(data)->answers.append(u"Interact"_s);
    // Granted at once: with one client there is nobody else whose interaction has to finish first.
    SmsInteract(connection);
}

void interactDone(SmsConn, SmPointer data, Bool cancelShutdown)
{
    self(data)->answers.append(u"InteractDone cancel=%1"_s.arg(cancelShutdown ? 1 : 0));
}

// A client's own wish to be saved is left unanswered; saves start from the test's call to
// saveYourself.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{
}

void saveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    // Phase 2 is meant to wait until the other clients have finished their first phase. With a
    // single client it can start right away.
    SmsSaveYourselfPhase2(connection);
}

void saveYourselfDone(SmsConn, SmPointer data, Bool success)
{
    self(data)->answers.append(u"SaveYourselfDone success=%1"_s.arg(success ? 1 : 0));
}

void closeConnection(SmsConn connection, SmPointer data, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    self(data)->answers.append(u"closed"_s);
    // Forgotten before SmsCleanUp frees the connection, or m_client would point at freed memory.
    self(data)->dropClient(connection);
    // The ICE connection closes when the client's end does.
    SmsCleanUp(connection);
}

void setProperties(SmsConn, SmPointer data, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i) {
        // The hint travels as a single byte, so the value is read only when there is exactly one
        // and it isn't empty.
        if (std::strcmp(properties[i]->name, SmRestartStyleHint) == 0 && properties[i]->num_vals == 1 &&
            properties[i]->vals[0].length >= 1)
            self(data)->restartStyleHint = *static_cast<unsigned char *>(properties[i]->vals[0].value);
        // libSM hands ownership to the callback: each property is freed here, and the array that
        // held them after the loop.
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    // The names and their array belong to the callback as well.
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer)
{
    // Properties are not stored apart from the restart hint, so the reply is an empty list.
    SmsReturnProperties(connection, 0, nullptr);
}

// Called by libSM for each client that connects. The mask tells which entries of the callback
// table are filled in, so a callback added below needs its bit here too.
Status newClient(SmsConn connection, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client = {registerClient, data};
    callbacks->interact_request = {interactRequest, data};
    callbacks->interact_done = {interactDone, data};
    callbacks->save_yourself_request = {saveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {saveYourselfPhase2Request, data};
    callbacks->save_yourself_done = {saveYourselfDone, data};
    callbacks->close_connection = {closeConnection, data};
    callbacks->set_properties = {setProperties, data};
    callbacks->delete_properties = {deleteProperties, data};
    callbacks->get_properties = {getProperties, data};
    // The newest client replaces the one before as the target of requests.
    self(data)->adoptClient(connection);
    // A nonzero status accepts the client.
    return 1;
}

} // namespace

TestSessionManager::TestSessionManager()
{
    char error[256] = {};
    // libICE's default handler ends the process when a connection breaks. With this one, the
    // failure comes back from IceProcessMessages and is handled in watch.
    IceSetIOErrorHandler(ignoreIOError);
    // On failure here or in the next step the constructor returns early, leaving the address empty
    // and nothing listening.
    if (!SmsInitialize("vellin-test", "1.0", newClient, this, allowAnyHost, sizeof error, error))
        return;
    IceListenObj *objects = nullptr;
    if (!IceListenForConnections(&m_listenCount, &objects, sizeof error, error))
        return;
    m_listenObjects = reinterpret_cast<void **>(objects);
    for (int i = 0; i < m_listenCount; ++i) {
        // Lets clients in by host when they bring no other authentication.
        IceSetHostBasedAuthProc(objects[i], allowAnyHost);
        auto notifier = std::make_unique<QSocketNotifier>(IceGetListenConnectionNumber(objects[i]),
                                                          QSocketNotifier::Read);
        void *object = objects[i];
        connect(notifier.get(), &QSocketNotifier::activated, this, [this, object] { accept(object); });
        m_notifiers.push_back(std::move(notifier));
    }
    // One string naming all the listening addresses, separated by commas, as SESSION_MANAGER
    // expects it.
    char *ids = IceComposeNetworkIdList(m_listenCount, objects);
    m_address = QString::fromLocal8Bit(ids);
    std::free(ids);
}

TestSessionManager::~TestSessionManager()
{
    // The notifiers go first, because freeing the listen objects closes the descriptors they
    // watch.
    m_notifiers.clear();
    if (m_listenObjects)
        IceFreeListenObjs(m_listenCount, reinterpret_cast<IceListenObj *>(m_listenObjects));
}

void TestSessionManager::accept(void *listenObject)
{
    IceAcceptStatus status;
    IceConn connection = IceAcceptConnection(static_cast<IceListenObj>(listenObject), &status);
    // Success means only that the connection was taken. The protocol setup follows in messages,
    // which need watch to be processed.
    if (connection && status == IceAcceptSuccess)
        watch(connection);
}

void TestSessionManager::watch(void *iceConnection)
{
    auto connection = static_cast<IceConn>(iceConnection);
    auto notifier = std::make_unique<QSocketNotifier>(IceConnectionNumber(connection), QSocketNotifier::Read);
    QSocketNotifier *raw = notifier.get();
    connect(raw, &QSocketNotifier::activated, this, [this, connection, raw] {
        if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesSuccess)
            return;
        // Disabled because its descriptor is about to be closed. The notifier itself stays in
        // m_notifiers, as it can't be destroyed inside its own signal.
        raw->setEnabled(false);
        // A client that dies without saying goodbye.
        if (m_client && SmsGetIceConnection(static_cast<SmsConn>(m_client)) == connection) {
            // The libSM layer has to be cleaned up while the ICE connection beneath it still
            // exists.
            SmsCleanUp(static_cast<SmsConn>(m_client));
            m_client = nullptr;
        }
        // Without this, closing would first negotiate with a peer that may be gone.
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    });
    m_notifiers.push_back(std::move(notifier));
}

void TestSessionManager::adoptClient(void *client)
{
    m_client = client;
}

void TestSessionManager::dropClient(void *client)
{
    // When an older client closes after a newer one was adopted, the newer one stays.
    if (m_client == client)
        m_client = nullptr;
}

void TestSessionManager::saveYourself(bool shutdown, int interactStyle)
{
    // Asks for both global and local state to be saved; the last argument says that the save need
    // not be fast.
    SmsSaveYourself(static_cast<SmsConn>(m_client), SmSaveBoth, shutdown ? True : False, interactStyle,
                    False);
}

void TestSessionManager::cancelShutdown()
{
    SmsShutdownCancelled(static_cast<SmsConn>(m_client));
}

void TestSessionManager::die()
{
    SmsDie(static_cast<SmsConn>(m_client));
}
