/*
 * Binds the bus interface between the two programs to its Linux implementation.
 */
#include "ProgramBus.h"

#include "LinuxProgramBus.h"

std::unique_ptr<ProgramBus> ProgramBus::create()
{
    return std::make_unique<LinuxProgramBus>();
}
