/*
 * Carries a submit through steps that can be resumed after an interruption. submitEntry settles an
 * earlier record, saves a new one, lets the block be appended, saves the day's completion, removes
 * the draft and deletes the record last. finishPendingEntry picks up from a leftover record: if
 * the block is in its file it repeats the remaining steps, otherwise it drops the record. Deleting
 * the record before the completion is saved would lose the means to finish.
 */
#include "Submission.h"

#include "AppState.h"
#include "DataDirectory.h"
#include "Draft.h"
#include "EntryFile.h"
#include "EventLog.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Loads the state afresh and saves it at once. A day already completed counts as success without a
// write, so finishing the same record twice does no harm.
std::optional<QString> recordCompletion(const QString &logID, const QString &day, const QDateTime &now)
{
    AppState state = loadState(now);
    if (isCompleted(state, logID, day))
        return std::nullopt;
    markCompleted(state, logID, day);
    return saveState(state);
}

// The record of a submit as it begins: where its block goes is filled in just before the write.
PendingEntry beginPending(const QString &text, const QString &day, const LogConfig &log)
{
    // The digest of the text lets a repeated submit be recognised later, before its block has been
    // built.
    PendingEntry pending{log.id, day, {}, 0, 0, {}, sha256(text.toUtf8()), {}, {}};
    if (const auto path = draftPath(log, day)) {
        if (const auto draft = readWholeFile(*path)) {
            pending.draftPath = *path;
            pending.draftDigest = sha256(*draft);
        }
    }
    return pending;
}

} // namespace

PendingFinish finishPendingEntry(const QDateTime &now)
{
    const std::optional<PendingEntry> pending = loadPendingEntry();
    if (!pending)
        return {};
    const QString what = u"pending entry of %1 for %2"_s.arg(pending->logID, pending->day);
    // The draft is left alone here, since the text may exist nowhere else.
    if (!isAppended(*pending)) {
        removePendingEntry();
        EventLog::append(what + u" is not in its file, dropped"_s);
        return {};
    }
    // Returning before the draft and the record are touched keeps both for the next attempt.
    if (const auto reason = recordCompletion(pending->logID, pending->day, now))
        return {std::nullopt, false, *reason};
    const bool draftRemoved = removeSubmittedDraft(*pending);
    removePendingEntry();
    EventLog::append(what + u" recorded"_s);
    return {*pending, draftRemoved, std::nullopt};
}

SubmitResult submitEntry(const QString &text, const QString &day, const LogConfig &log, const QDateTime &now)
{
    // Read before the earlier submit is finished, because finishing may complete this same day.
    // Read afterwards, a repeated submit would report its own first attempt as an entry that was
    // there already.
    const bool wasCompleted = isCompleted(loadState(now), log.id, day);
    // Taken before finishing too, which may remove the draft that this submit begins with.
    PendingEntry pending = beginPending(text, day, log);
    const PendingFinish earlier = finishPendingEntry(now);
    // Going on would overwrite the one pending record while its completion is still unsaved.
    if (earlier.unrecordedReason)
        return {SubmitResult::Outcome::notWritten, wasCompleted,
                QCoreApplication::translate("Submission", "The last entry is not recorded yet: %1")
                    .arg(*earlier.unrecordedReason)};
    // This very submit, cut short before: its block is in the file already.
    if (earlier.finished && earlier.finished->logID == log.id && earlier.finished->day == day &&
        earlier.finished->textDigest == pending.textDigest)
        return {SubmitResult::Outcome::recorded, wasCompleted, {}};

    // The callback receives the block's place and bytes, completes the record with them and saves
    // it; a failed save is handed back to writeEntry as an error.
    const auto error = writeEntry(text, day, log, now, [&pending](const EntryAppend &append) {
        pending.path = append.path;
        pending.offset = append.offset;
        pending.length = append.bytes.size();
        pending.digest = sha256(append.bytes);
        const auto reason = savePendingEntry(pending);
        return reason ? std::optional(StoreError::fileError(
                            QCoreApplication::translate(
                                "Submission", "Couldn't record the entry in Vellin's data folder: %1")
                                .arg(*reason)))
                      : std::nullopt;
    });
    if (error) {
        removePendingEntry();
        return {SubmitResult::Outcome::notWritten, wasCompleted, error->description};
    }
    // The text is in the file either way; an unsaved completion is finished from the record.
    const auto reason = recordCompletion(log.id, day, now);
    // Done before the reason is looked at: the draft is no longer needed once its text is in the
    // day's file. On failure the record stays, and a later finishPendingEntry saves the
    // completion.
    removeDraft(log, day);
    if (reason)
        return {SubmitResult::Outcome::notRecorded, wasCompleted, *reason};
    removePendingEntry();
    return {SubmitResult::Outcome::recorded, wasCompleted, {}};
}
