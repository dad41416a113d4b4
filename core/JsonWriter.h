#pragma once

#include <QByteArray>
#include <QJsonValue>

// Writes JSON the way config.json and state.json are stored: two-space indentation,
// " : " between key and value, keys in ascending byte order, "/" escaped, no
// trailing newline. Identical input always gives identical bytes.
class JsonWriter
{
public:
    static QByteArray write(const QJsonValue &value);

private:
    static void writeValue(QByteArray &out, const QJsonValue &value, int depth);
    static void writeString(QByteArray &out, const QString &text);
    static void newline(QByteArray &out, int depth);
};
