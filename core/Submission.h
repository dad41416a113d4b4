#pragma once

#include "AppConfig.h"
#include "PendingEntry.h"

#include <QDateTime>
#include <QString>
#include <optional>

// What became of a submitted entry.
struct SubmitResult
{
    enum class Outcome
    {
        recorded,   // in the day's file, and the day completed in state.json
        notWritten, // nothing written: reason is the error's description
        notRecorded // in the day's file, but the completion could not be saved: reason is the system's
    };

    Outcome outcome = Outcome::recorded;
    bool wasCompleted = false; // the day had an entry already
    QString reason;

    bool operator==(const SubmitResult &) const = default;
};

// What finishing a pending submit came to.
struct PendingFinish
{
    std::optional<PendingEntry> finished; // now recorded
    bool draftRemoved = false;
    std::optional<QString> unrecordedReason; // still pending: why its completion could not be saved

    bool operator==(const PendingFinish &) const = default;
};

// The submit, exactly once: a pending submit is finished first, and one that cannot be
// recorded holds back the next; then the block is appended with its record kept beside
// it until the completion is saved and the draft removed.
SubmitResult submitEntry(const QString &text, const QString &day, const LogConfig &log, const QDateTime &now);
// Whoever reads the state for the application (a submit, a refresh, the start) calls this
// first: a pending submit whose block stands in its file is recorded, any other dropped.
// Only the application calls it; the agent just reads.
PendingFinish finishPendingEntry(const QDateTime &now);
