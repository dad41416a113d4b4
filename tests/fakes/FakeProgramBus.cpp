/*
 * Counts calls and hands back preset answers; endApplication clears `running` before its signal,
 * so directly connected slots see the application gone.
 */
#include "FakeProgramBus.h"

ProgramBus::NameClaim FakeProgramBus::claim(Program program)
{
    claims.append(program);
    return nextClaim;
}

bool FakeProgramBus::callReopen()
{
    ++reopenCalls;
    return reopenAnswered;
}

void FakeProgramBus::endApplication()
{
    running = false;
    Q_EMIT applicationTerminated();
}
