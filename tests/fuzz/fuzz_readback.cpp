// Every file Vellin writes reads back as written: a configuration, a state and a draft made
// of any text, saved by the Store's writers and loaded again by its readers, come back equal.

#include "AppConfig.h"
#include "AppState.h"
#include "Draft.h"
#include "FuzzEnvironment.h"

#include <QDir>
#include <QStringDecoder>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

const QString day = QStringLiteral("2024-03-05");
const QDateTime now(QDate(2024, 3, 5), QTime(21, 0));
QString folder;

// Any text UTF-8 can carry, a leading U+FEFF included (the decoder would drop it by default).
QString text(FuzzedDataProvider &provider)
{
    const std::string bytes = provider.ConsumeRandomLengthString(32);
    // Stateless turns a sequence cut off at the end into a replacement character instead of
    // holding it for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// The three numbers come from the whole int range, so negative and extreme values have to survive
// saving unclamped. Nothing keeps ids or names from being empty or repeated.
AppConfig config(FuzzedDataProvider &provider)
{
    AppConfig config{provider.ConsumeIntegral<int>(),
                     provider.ConsumeIntegral<int>(),
                     provider.ConsumeIntegral<int>(),
                     provider.ConsumeBool(),
                     {}};
    const int logs = provider.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < logs; ++i) {
        LogConfig log;
        log.id = text(provider);
        log.name = text(provider);
        // Without a drawn path the field keeps its default, which has to read back as well.
        if (provider.ConsumeBool())
            log.folderPath = text(provider);
        log.isRequired = provider.ConsumeBool();
        log.templateText = text(provider);
        log.format = provider.ConsumeBool() ? LogFormat::markdown : LogFormat::text;
        config.logs.append(log);
    }
    return config;
}

AppState state(FuzzedDataProvider &provider)
{
    AppState state{provider.ConsumeIntegral<int>(), text(provider), {}};
    const int logs = provider.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < logs; ++i) {
        // The lookup creates the list, so a count of 0 leaves a log without days. A repeated id
        // adds to the same list: "a" with two days and again with one gives a single log with
        // three.
        QStringList &days = state.completed[text(provider)];
        const int count = provider.ConsumeIntegralInRange(0, 3);
        for (int j = 0; j < count; ++j)
            days.append(text(provider));
    }
    return state;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = FuzzEnvironment::setUp() + QStringLiteral("/Journal");
    QDir().mkpath(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One provider feeds all three round trips in turn. Once it runs dry it gives the lowest
    // values and empty texts, so a short input still checks the state and the draft.
    FuzzedDataProvider provider(data, size);

    const AppConfig written = config(provider);
    saveConfig(written);
    if (loadConfig() != written)
        std::abort();

    const AppState saved = state(provider);
    saveState(saved);
    if (loadState(now) != saved)
        std::abort();

    const LogConfig log{QStringLiteral("work"), QStringLiteral("Work"), folder, true, QString(),
                        LogFormat::markdown};
    const QString draft = text(provider);
    // The folder is an ordinary one, so any outcome but savedInFolder is a failure. It is not
    // emptied between inputs, so a shorter draft must leave nothing of the last one behind, and an
    // empty draft must come back as empty text, not as no draft.
    if (saveDraft(draft, log, day).outcome != DraftSaveResult::Outcome::savedInFolder ||
        readDraft(log, day) != draft)
        std::abort();
    return 0;
}
