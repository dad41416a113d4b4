// config.json as any bytes: loading never fails, and whatever decodes saves,
// reloads equal and saves again to the same bytes.

#include "AppConfig.h"
#include "AppState.h"
#include "DataDirectory.h"
#include "FuzzEnvironment.h"

#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzEnvironment::writeFile(QFile::encodeName(dataFilePath(QStringLiteral("config.json"))), bytes);
    const AppConfig loaded = loadConfig();
    const auto decoded = decodeConfig(bytes);
    // Bytes that decode must load as exactly that configuration, and bytes that don't must load as
    // the defaults.
    if (decoded ? loaded != *decoded : loaded != defaultConfig())
        std::abort();
    if (!decoded)
        return 0;
    const QDateTime now(QDate(2024, 3, 5), QTime(21, 0));
    // The result is dropped: the call only has to survive whatever values were decoded. The fixed
    // time keeps a run repeatable.
    owedEntries(*decoded, freshState(now), now, true);

    saveConfig(*decoded);
    if (loadConfig() != *decoded)
        std::abort();
    // Equality alone would not notice an encoder that spells equal configurations differently, so
    // the bytes of both encodings are compared too.
    const QByteArray saved = encodeConfig(*decoded);
    const auto reloaded = decodeConfig(saved);
    if (!reloaded || *reloaded != *decoded || encodeConfig(*reloaded) != saved)
        std::abort();
    return 0;
}
