#pragma once

#include <QString>

// The diagnostic log both programs append to, rotated to one old generation.
class EventLog
{
public:
    static constexpr qint64 maxLogSize = 524288;

    static void append(const QString &message);
    static QString path();
    static QString rotatedPath();
};
