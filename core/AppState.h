#pragma once

#include "AppConfig.h"
#include "Clock.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Progress: which days of which log have been written; kept in state.json.
struct AppState
{
    int schemaVersion = 2;
    QString installedOn;
    QMap<QString, QStringList> completed;

    bool operator==(const AppState &) const = default;
};

// One (day, log) entry the user must still write.
struct OwedEntry
{
    QString day;
    QString logID;

    bool operator==(const OwedEntry &) const = default;
};

AppState freshState(const QDateTime &now);
AppState loadState(const QDateTime &now);
// Returns the system's reason when the state could not be saved.
std::optional<QString> saveState(const AppState &state);

QByteArray encodeState(const AppState &state);
std::optional<AppState> decodeState(const QByteArray &bytes);
// Keeps only these logs' completions on these days, enough to decide what is owed without
// building the whole history; the file is checked as strictly as by decodeState. Such a
// state must never be saved.
std::optional<AppState> decodeStateFor(const QByteArray &bytes, const QStringList &logIDs,
                                       const QStringList &days);

bool isCompleted(const AppState &state, const QString &logID, const QString &day);
void markCompleted(AppState &state, const QString &logID, const QString &day);

// From the prompt time to the end of the logical day, today's entry is owed.
bool promptTimeReached(const AppConfig &config, const QDateTime &now);
QList<OwedEntry> owedEntries(const AppConfig &config, const AppState &state, const QDateTime &now,
                             bool includeToday);
// Every owed decision goes through here. What config.json and state.json decoded to is
// reused only while neither file has changed, so a change saved by either program or by
// hand counts at the next decision. The first form reads the clock once; a caller that
// already holds the moment passes it, and one that has just read the configuration for the
// same decision passes that too.
QList<OwedEntry> currentOwed(bool includeToday, const Clock &clock);
QList<OwedEntry> currentOwed(bool includeToday, const QDateTime &now);
QList<OwedEntry> currentOwed(const AppConfig &config, bool includeToday, const QDateTime &now);
