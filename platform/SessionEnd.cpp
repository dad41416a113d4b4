/*
 * Binds the session-end interface to its Linux implementation.
 */
#include "SessionEnd.h"

#include "LinuxSessionEnd.h"

std::unique_ptr<SessionEnd> SessionEnd::create()
{
    return std::make_unique<LinuxSessionEnd>();
}
