// A user autostart entry of any content, with the agent's entry written on top:
// reading never fails, and what was written reads back as written, in force.

#include "AutostartEntry.h"
#include "DesktopEntryFile.h"
#include "FuzzEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Puts each key through all three typed readers, whatever its value looks like. The results are
// dropped, since here only a crash counts.
void readEveryValue(const DesktopEntryFile &entry)
{
    for (const QString &key : entry.rawValues.keys()) {
        entry.string(key);
        entry.list(key);
        entry.boolean(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzEnvironment::setUp();
    // The folder has to exist, as writeFile silently gives up on a path it can't open and the old
    // entry would never be there.
    QDir().mkpath(QFileInfo(AutostartEntry::userPath()).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::string path = provider.ConsumeRandomLengthString(200);
    const std::string before = provider.ConsumeRemainingBytesAsString();
    const QByteArray beforeBytes = QByteArray::fromStdString(before);

    if (const auto entry = DesktopEntryFile::parse(QString::fromUtf8(beforeBytes)))
        readEveryValue(*entry);
    FuzzEnvironment::writeFile(QFile::encodeName(AutostartEntry::userPath()), beforeBytes);
    // Run on the drawn content before install replaces it; any answer will do.
    AutostartEntry::status();

    const QString agentPath = QString::fromUtf8(path.data(), qsizetype(path.size()));
    const auto error = AutostartEntry::install(agentPath);
    // A set value is a failure, which only a line break in the path excuses: "/a\nb" may be
    // refused, "/a b" may not. After a refusal there is no written entry to compare.
    if (error) {
        if (!agentPath.contains(u'\n') && !agentPath.contains(u'\r'))
            std::abort();
        return 0;
    }
    const auto written = DesktopEntryFile::read(AutostartEntry::userPath());
    if (!written || written->rawValues.value(QStringLiteral("Exec")) != AutostartEntry::execValue(agentPath))
        std::abort();
    readEveryValue(*written);
    if (AutostartEntry::status() != LoginItem::State::on)
        std::abort();
    // Here too a set value from uninstall is a failure.
    if (AutostartEntry::uninstall() || AutostartEntry::status() != LoginItem::State::off)
        std::abort();
    return 0;
}
