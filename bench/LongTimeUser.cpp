/*
 * Builds matching configuration and completion data for benchmarks and saves them as store files.
 * config and state must use the same ids, LOG-0 to LOG-5, or the completions would belong to no
 * log. Paths from scratchPath share one temporary folder.
 */
#include "LongTimeUser.h"

#include "LogicalDay.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int logCount = 6;

QTemporaryDir &scratch()
{
    // Created on first use and removed with its contents when the program exits normally.
    static QTemporaryDir directory;
    return directory;
}

} // namespace

QString LongTimeUser::scratchPath(const QString &name)
{
    return scratch().filePath(name);
}

AppConfig LongTimeUser::config()
{
    AppConfig config = defaultConfig();
    config.logs.clear();
    for (int i = 0; i < logCount; ++i) {
        config.logs.append(LogConfig{u"LOG-%1"_s.arg(i), u"Log %1"_s.arg(i), scratchPath(u"log%1"_s.arg(i)),
                                     true, u"## Template\n"_s, LogFormat::markdown});
    }
    return config;
}

AppState LongTimeUser::state()
{
    const QDate today = logicalDayStart(QDateTime::currentDateTime());
    const QDate first = today.addYears(-10);
    AppState state{2, dayKey(first), {}};
    for (int log = 0; log < logCount; ++log) {
        QStringList &days = state.completed[u"LOG-%1"_s.arg(log)];
        // Both ends count, so ten years give each log 3653 or 3654 entries, depending on the leap
        // days.
        for (QDate day = first; day <= today; day = day.addDays(1))
            days.append(dayKey(day));
    }
    return state;
}

void LongTimeUser::writeStoreFiles()
{
    // Must come before saving, which follows the current environment. The variable stays set, so
    // later reads in this process use the same folder.
    qputenv("XDG_DATA_HOME", scratchPath(u"data"_s).toUtf8());
    writeStoreFilesHere();
}

void LongTimeUser::writeStoreFilesHere()
{
    saveConfig(config());
    saveState(state());
}
