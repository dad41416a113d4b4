#include "JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

QByteArray JsonWriter::write(const QJsonValue &value)
{
    QByteArray out;
    writeValue(out, value, 0);
    return out;
}

void JsonWriter::newline(QByteArray &out, int depth)
{
    out += '\n';
    out += QByteArray(depth * 2, ' ');
}

void JsonWriter::writeString(QByteArray &out, const QString &text)
{
    static const char hexDigits[] = "0123456789abcdef";
    out += '"';
    for (const char byte : text.toUtf8()) {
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
            if (static_cast<unsigned char>(byte) < 0x20) {
                out += "\\u00";
                out += hexDigits[(byte >> 4) & 0xf];
                out += hexDigits[byte & 0xf];
            } else {
                out += byte;
            }
        }
    }
    out += '"';
}

void JsonWriter::writeValue(QByteArray &out, const QJsonValue &value, int depth)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            out += "{}";
            return;
        }
        QList<QByteArray> keys;
        for (const QString &key : object.keys())
            keys.append(key.toUtf8());
        std::sort(keys.begin(), keys.end());
        out += '{';
        for (qsizetype i = 0; i < keys.size(); ++i) {
            newline(out, depth + 1);
            const QString key = QString::fromUtf8(keys.at(i));
            writeString(out, key);
            out += " : ";
            writeValue(out, object.value(key), depth + 1);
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
        out += QByteArray::number(value.toInteger());
        return;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        return;
    }
}
