/*
 * Records each call by name first, then returns the failure the test set or moves `current`, so a
 * refused call still shows in `calls`. A missing entry stays missing.
 */
#include "FakeLoginItem.h"

using namespace Qt::StringLiterals;

std::optional<QString> FakeLoginItem::registerAgent()
{
    calls.append(u"registerAgent"_s);
    if (registerFailure)
        return registerFailure;
    if (current != State::missing)
        current = afterRegistering;
    return std::nullopt;
}

std::optional<QString> FakeLoginItem::unregisterAgent()
{
    calls.append(u"unregisterAgent"_s);
    if (unregisterFailure) {
        current = afterFailedUnregister.value_or(current);
        return unregisterFailure;
    }
    if (current != State::missing)
        current = State::off;
    return std::nullopt;
}
