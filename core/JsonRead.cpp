/*
 * Parses bytes into simdjson objects and pulls typed values out of them. The readers that take an
 * optional element pass emptiness on, so the result of member can go straight into them, and an
 * absent field ends as nullopt just like one of the wrong type. Objects and elements point into
 * the parser's memory and are valid only until it parses again or is destroyed.
 */
#include "JsonRead.h"

#include "Utf8Text.h"

#include <cmath>
#include <limits>

namespace JsonRead {

std::optional<Object> object(simdjson::dom::parser &parser, const QByteArray &bytes)
{
    // Editors may start a UTF-8 file with a byte-order mark; it is not part of the document.
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Buffers from readWholeFile carry the padding already; others are copied once.
    const bool padded = bytes.capacity() - bytes.size() >= padding;
    // Skipping the mark moves the start but not the end, so the padding measured above still
    // follows the last byte.
    Object result;
    if (parser.parse(bytes.constData() + start, size_t(bytes.size() - start), !padded).get(result) !=
        simdjson::SUCCESS)
        return std::nullopt;
    return result;
}

std::optional<Object> object(std::optional<Element> element)
{
    Object result;
    if (!element || element->get(result) != simdjson::SUCCESS)
        return std::nullopt;
    return result;
}

std::optional<Element> member(Object object, std::string_view name)
{
    std::optional<Element> found;
    // There is no early exit, so in {"a":1,"a":2} the value 2 replaces the 1.
    for (const simdjson::dom::key_value_pair field : object) {
        if (field.key == name)
            found = field.value;
    }
    return found;
}

// 21 and 21.0 are the integer 21; 21.5, "21" and numbers beyond int are not integers.
std::optional<int> integer(std::optional<Element> element)
{
    if (!element)
        return std::nullopt;
    int64_t whole = 0;
    if (element->get(whole) == simdjson::SUCCESS) {
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(whole);
    }
    // The range is tested before the cast, because converting a double beyond int is undefined.
    double number = 0;
    if (!element->is_double() || element->get(number) != simdjson::SUCCESS || number != std::trunc(number) ||
        number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

std::optional<bool> boolean(std::optional<Element> element)
{
    bool value = false;
    if (!element || element->get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<QString> string(std::optional<Element> element)
{
    std::string_view text;
    if (!element || element->get(text) != simdjson::SUCCESS)
        return std::nullopt;
    return textFromUtf8(QByteArrayView(text.data(), qsizetype(text.size())));
}

} // namespace JsonRead
