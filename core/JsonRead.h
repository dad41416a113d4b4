#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

// Strict field readers for the stored files: a field of the wrong type is a
// decoding failure, never a silent default.
namespace JsonRead {

std::optional<QJsonObject> object(const QByteArray &bytes);
std::optional<int> integer(const QJsonValue &value);
std::optional<bool> boolean(const QJsonValue &value);
std::optional<QString> string(const QJsonValue &value);

} // namespace JsonRead
