#include "FakeProcesses.h"

std::optional<QString> FakeProcesses::launch(const QString &path)
{
    launched.append(path);
    return launchFailure;
}
