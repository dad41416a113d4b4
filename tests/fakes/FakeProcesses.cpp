/*
 * Records a launch even when it returns a failure, but an address only when its scheme is handled.
 */
#include "FakeProcesses.h"

std::optional<QString> FakeProcesses::launch(const QString &path)
{
    launched.append(path);
    return launchFailure;
}

bool FakeProcesses::openAddress(const QUrl &address)
{
    if (!handledSchemes.contains(address.scheme()))
        return false;
    opened.append(address);
    return true;
}
