// Plays the application and its user until it is killed: it starts as the application
// does, finishing a submit left pending, then writes one entry a day, each typed into its
// draft first and submitted through the application's own submit. Odd days already have
// a file of the user's, so their entries are appended. A day whose draft survived a crash
// is submitted again from it, as the user would from the prompt. With "finish" it goes on
// until the first day it never began, then exits.

#include "AppState.h"
#include "AtomicWrite.h"
#include "Draft.h"
#include "EntryFile.h"
#include "Submission.h"

#include <QDate>
#include <QFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString dayOf(int number)
{
    return QDate(2000, 1, 1).addDays(number).toString(Qt::ISODate);
}

bool begun(const LogConfig &log, const QString &day)
{
    return draftExists(log, day) || findEntryFile(*log.folderPath, day, u"txt"_s);
}

// Whole or not at all, so that the check knows where the entries begin.
void startUsersOwnFile(const LogConfig &log, const QString &day)
{
    writeAtomically(QFile::encodeName(*log.folderPath + u'/' + day + u".txt"_s), "my own notes\n",
                    AtomicWriteMode::createOnly);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const LogConfig log{u"work"_s, u"Work"_s, QString::fromLocal8Bit(argv[1]),
                        true,      QString(), LogFormat::text};
    const bool finish = qstrcmp(argv[2], "finish") == 0;
    const QDateTime now = QDateTime::currentDateTime();
    finishPendingEntry(now);
    const AppState state = loadState(now);
    int first = 0;
    while (isCompleted(state, log.id, dayOf(first)))
        ++first;
    for (int number = first;; ++number) {
        const QString day = dayOf(number);
        if (finish && !begun(log, day))
            return 0;
        std::optional<QString> text = readDraft(log, day);
        if (!text) {
            if (number % 2)
                startUsersOwnFile(log, day);
            text = u"entry %1 "_s.arg(number) + QString(6000, u'y');
            saveDraft(*text, log, day);
        }
        const SubmitResult result = submitEntry(text->trimmed(), day, log, now);
        if (result.outcome != SubmitResult::Outcome::recorded) {
            std::fprintf(stderr, "entry %d not recorded: %s\n", number, qPrintable(result.reason));
            return 1;
        }
    }
}
