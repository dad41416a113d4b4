/*
 * Each builder returns a new object that the caller alone owns, so state such as a held logout
 * cookie or a followed bus name lives in the one object that took it.
 */
#include "LinuxPlatform.h"

#include "AutostartLoginItem.h"
#include "LinuxProcesses.h"
#include "LinuxProgramBus.h"
#include "LinuxSessionEnd.h"
#include "LinuxSessionEvents.h"

namespace LinuxPlatform {

std::unique_ptr<ProgramBus> programBus()
{
    return std::make_unique<LinuxProgramBus>();
}

std::unique_ptr<LoginItem> loginItem()
{
    return std::make_unique<AutostartLoginItem>();
}

std::unique_ptr<Processes> processes()
{
    return std::make_unique<LinuxProcesses>();
}

std::unique_ptr<SessionEvents> sessionEvents()
{
    return std::make_unique<LinuxSessionEvents>();
}

std::unique_ptr<SessionEnd> sessionEnd()
{
    return std::make_unique<LinuxSessionEnd>();
}

} // namespace LinuxPlatform
