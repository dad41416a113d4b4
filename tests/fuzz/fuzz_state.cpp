// state.json as any bytes: loading never fails, and whatever decodes saves,
// reloads equal and saves again to the same bytes.

#include "AppState.h"
#include "DataDirectory.h"
#include "FuzzEnvironment.h"

#include <QFile>
#include <cstdlib>

namespace {

// The same moment goes to loadState and freshState, so the fallback state can be compared for
// equality.
const QDateTime now = QDateTime(QDate(2024, 3, 5), QTime(21, 0));

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzEnvironment::writeFile(QFile::encodeName(dataFilePath(QStringLiteral("state.json"))), bytes);
    const AppState loaded = loadState(now);
    const auto decoded = decodeState(bytes);
    // Bytes that decode must load as exactly that state. Bytes that don't must load as a fresh
    // state for the same moment, not as an error.
    if (decoded ? loaded != *decoded : loaded != freshState(now))
        std::abort();
    if (!decoded)
        return 0;

    AppConfig config = defaultConfig();
    config.logs.first().folderPath = QStringLiteral("/logs");
    // The result is dropped, as the call only has to get through any decoded state. The config
    // needs at least one log, because first() must not be called on an empty list.
    owedEntries(config, *decoded, now, true);

    saveState(*decoded);
    if (loadState(now) != *decoded)
        std::abort();
    const QByteArray saved = encodeState(*decoded);
    const auto reloaded = decodeState(saved);
    // Comparing the bytes as well as the states catches an encoding that changes from one save to
    // the next though the state is equal.
    if (!reloaded || *reloaded != *decoded || encodeState(*reloaded) != saved)
        std::abort();
    return 0;
}
