#pragma once

#include <QDateTime>
#include <functional>

// Where every decision of both programs reads "now": the system's time in use, a fixed or
// moving moment in tests, so that the prompt time and the day turn can be tried in-process.
using Clock = std::function<QDateTime()>;

inline QDateTime systemTime()
{
    return QDateTime::currentDateTime();
}
