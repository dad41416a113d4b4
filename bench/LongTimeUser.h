#pragma once

#include "AppConfig.h"
#include "AppState.h"

#include <QString>

// The files of a long-time user: six required logs, each written every day for ten years.
class LongTimeUser
{
public:
    // Writes config.json and state.json into a data folder below the scratch folder.
    static void writeStoreFiles();
    // The same into the data folder of the current environment.
    static void writeStoreFilesHere();
    static AppConfig config();
    // Completions up to today, so nothing is owed and every tick does the same work.
    static AppState state();
    static QString scratchPath(const QString &name);
};
