// Writes the Store files of one benchmark case into the current XDG_DATA_HOME:
//   vellin-bench-store-files owed <log folder>   today's entry owed (prompt time 04:00)
//   vellin-bench-store-files ten-years           six logs written every day for ten years
#include "AppConfig.h"
#include "AppState.h"
#include "LongTimeUser.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == u"owed"_s) {
        QDir().mkpath(arguments.at(2));
        AppConfig config = defaultConfig();
        config.promptHour = 4;
        config.logs.first().folderPath = arguments.at(2);
        saveConfig(config);
        saveState(freshState(QDateTime::currentDateTime()));
        return 0;
    }
    if (arguments.size() == 2 && arguments.at(1) == u"ten-years"_s) {
        LongTimeUser::writeStoreFilesHere();
        return 0;
    }
    std::fprintf(stderr, "usage: %s owed <log folder> | ten-years\n", argv[0]);
    return 2;
}
