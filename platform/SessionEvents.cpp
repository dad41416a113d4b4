/*
 * Binds the session-events interface to its Linux implementation.
 */
#include "SessionEvents.h"

#include "LinuxSessionEvents.h"

std::unique_ptr<SessionEvents> SessionEvents::create()
{
    return std::make_unique<LinuxSessionEvents>();
}
