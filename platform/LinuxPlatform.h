#pragma once

#include "LoginItem.h"
#include "Processes.h"
#include "ProgramBus.h"
#include "SessionEnd.h"
#include "SessionEvents.h"

#include <memory>

// The one place that names the Linux implementations of the services, so that the interfaces
// stay free of them and another platform would add its own builder beside this one. Each needs
// a QCoreApplication.
namespace LinuxPlatform {

std::unique_ptr<ProgramBus> programBus();
std::unique_ptr<LoginItem> loginItem();
std::unique_ptr<Processes> processes();
std::unique_ptr<SessionEvents> sessionEvents();
std::unique_ptr<SessionEnd> sessionEnd();

} // namespace LinuxPlatform
