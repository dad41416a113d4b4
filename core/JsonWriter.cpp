/*
 * Serializes a QJsonValue tree by recursion into a single byte buffer. write starts writeValue at
 * depth 0; objects and arrays call it again one level deeper for what they hold, and newline turns
 * the depth into indentation. Keys and string values share writeString, so both are escaped alike.
 */
#include "JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace {

const char hexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(QByteArray &out, char16_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hexDigits[(unit >> shift) & 0xf];
}

void appendAscii(QByteArray &out, char byte)
{
    switch (byte) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '/':
        out += "\\/";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\t':
        out += "\\t";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\b':
        out += "\\b";
        break;
    case '\f':
        out += "\\f";
        break;
    default:
        if (static_cast<unsigned char>(byte) < 0x20)
            appendUnicodeEscape(out, byte);
        else
            out += byte;
    }
}

// Code points in order, with an unpaired surrogate as the U+FFFD written for it: this
// orders keys exactly as their UTF-8 bytes.
std::u32string codePoints(const QString &text)
{
    // Comparing UTF-16 units would not do: U+1F600 starts with the unit 0xD83D and would sort
    // before U+FF01, although its UTF-8 bytes sort after.
    std::u32string points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points += QChar::surrogateToUcs4(unit, text.at(i + 1));
            ++i;
        } else {
            points += unit.isSurrogate() ? char32_t(0xfffd) : char32_t(unit.unicode());
        }
    }
    return points;
}

// Looks at both neighbours: a high surrogate needs a low one right after it, a low one needs a
// high one right before it. In high, high, low only the first is unpaired.
bool isUnpairedSurrogate(const QString &text, qsizetype i)
{
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate())
        return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
    if (unit.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

} // namespace

QByteArray JsonWriter::write(const QJsonValue &value)
{
    QByteArray out;
    writeValue(out, value, 0);
    return out;
}

// Depth 2 gives a line feed and four spaces.
void JsonWriter::newline(QByteArray &out, int depth)
{
    out += '\n';
    out += QByteArray(depth * 2, ' ');
}

// Text is written as UTF-8. An unpaired surrogate, which UTF-8 cannot carry, becomes
// U+FFFD: its escape would be refused by the reader, and the whole file with it.
void JsonWriter::writeString(QByteArray &out, const QString &text)
{
    out += '"';
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).unicode() < 0x80) {
            appendAscii(out, char(text.at(i).unicode()));
            ++i;
        } else if (isUnpairedSurrogate(text, i)) {
            out += "\xef\xbf\xbd";
            ++i;
        } else {
            // Takes the longest run of non-ASCII text and converts it in one go. Both halves of a
            // valid pair pass the loop's test, so a run never ends between them, which would break
            // the character in toUtf8.
            qsizetype end = i + 1;
            while (end < text.size() && text.at(end).unicode() >= 0x80 && !isUnpairedSurrogate(text, end))
                ++end;
            out += QStringView(text).mid(i, end - i).toUtf8();
            i = end;
        }
    }
    out += '"';
}

void JsonWriter::writeValue(QByteArray &out, const QJsonValue &value, int depth)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // Without this early return an empty object would be spread over two lines by the closing
        // newline.
        if (object.isEmpty()) {
            out += "{}";
            return;
        }
        QStringList keys = object.keys();
        // QJsonObject does not hand out its keys in UTF-8 byte order, so they are sorted again
        // here.
        std::sort(keys.begin(), keys.end(),
                  [](const QString &a, const QString &b) { return codePoints(a) < codePoints(b); });
        out += '{';
        for (qsizetype i = 0; i < keys.size(); ++i) {
            newline(out, depth + 1);
            writeString(out, keys.at(i));
            out += " : ";
            writeValue(out, object.value(keys.at(i)), depth + 1);
            // The comma goes only between members, as JSON allows none after the last.
            if (i + 1 < keys.size())
                out += ',';
        }
        newline(out, depth);
        out += '}';
        return;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (qsizetype i = 0; i < array.size(); ++i) {
            newline(out, depth + 1);
            writeValue(out, array.at(i), depth + 1);
            if (i + 1 < array.size())
                out += ',';
        }
        newline(out, depth);
        out += ']';
        return;
    }
    case QJsonValue::String:
        writeString(out, value.toString());
        return;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QJsonValue::Double:
        // A stored integer is read as 64 bits, so one beyond 2^53 keeps all its digits and is not
        // written with an exponent.
        out += QByteArray::number(value.toInteger());
        return;
    case QJsonValue::Null:
    // JSON has no word for an undefined value, so it shares null and the output stays parseable.
    case QJsonValue::Undefined:
        out += "null";
        return;
    }
}
