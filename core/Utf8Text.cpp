/*
 * Decodes UTF-8, using a stateless decoder that keeps the mark only when the bytes start with one.
 */
#include "Utf8Text.h"

#include <QStringDecoder>

QString textFromUtf8(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless)
        .decode(bytes);
}
