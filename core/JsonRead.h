#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <simdjson.h>
#include <string_view>

// Strict readers for the stored files: a field of the wrong type is a decoding failure,
// never a silent default. The whole document is checked before anything is read from it
// (grammar, UTF-8, numbers), and of two members with the same name the last one counts.
namespace JsonRead {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;

// Room past the end of a buffer that lets the parser read it in place.
inline constexpr qsizetype padding = simdjson::SIMDJSON_PADDING;

std::optional<Object> object(simdjson::dom::parser &parser, const QByteArray &bytes);
std::optional<Object> object(std::optional<Element> element);
std::optional<Element> member(Object object, std::string_view name);
std::optional<int> integer(std::optional<Element> element);
std::optional<bool> boolean(std::optional<Element> element);
std::optional<QString> string(std::optional<Element> element);

} // namespace JsonRead
