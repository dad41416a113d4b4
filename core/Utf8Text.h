#pragma once

#include <QByteArrayView>
#include <QString>

// Text read back as it was written. QString::fromUtf8 takes a leading U+FEFF for a byte-order
// mark and drops it, so a name, a template or a draft that begins with one would lose it.
QString textFromUtf8(QByteArrayView bytes);
