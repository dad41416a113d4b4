/*
 * Turns one refuse-or-allow decision into desktop blocks and an answer to the session manager,
 * with m_held making a repeated decision a no-op for the blocks.
 */
#include "SessionEndBlocks.h"

#include "EventLog.h"
#include "SessionEnd.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QString SessionEndBlocks::reason()
{
    return QCoreApplication::translate(
        "SessionEndBlocks",
        "An entry is still owed. Write it in Vellin, or pause shutdown blocking in Vellin's settings.");
}

SessionEndBlocks::SessionEndBlocks(SessionEnd &sessionEnd) : m_sessionEnd(sessionEnd)
{
}

void SessionEndBlocks::follow(bool refuse)
{
    if (refuse == m_held)
        return;
    m_held = refuse;
    m_sessionEnd.setBlocking(refuse, reason());
    EventLog::append(refuse ? u"[app] blocking logout and shutdown while owed"_s
                            : u"[app] no longer blocking logout and shutdown"_s);
}

void SessionEndBlocks::answer(bool refuse)
{
    follow(refuse);
    // The flag is inverted here: a refusal passes false with the reason, a consent passes true
    // with an empty string.
    m_sessionEnd.answerQueryEndSession(!refuse, refuse ? reason() : QString());
}
