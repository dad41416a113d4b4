// Works the Store as fast as it can until it is killed. As the application, each
// pass appends a long EventLog line, an entry block, a completion, a config change
// and a draft; as the agent, it appends the line and reads config and state as
// its ticks do. With "once" it makes a single pass and exits.

#include "AppConfig.h"
#include "AppState.h"
#include "Draft.h"
#include "EntryFile.h"
#include "EventLog.h"

#include <QDateTime>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void agentPass(const QString &tag)
{
    EventLog::append(u"writer "_s + tag + u' ' + QString(2000, u'x'));
    currentOwed(false, systemTime);
}

void applicationPass(const QString &writer, int number, const QString &folder)
{
    const QString tag = u"%1 %2"_s.arg(writer).arg(number);
    const QDateTime now = QDateTime::currentDateTime();
    EventLog::append(u"writer "_s + tag + u' ' + QString(2000, u'x'));

    const LogConfig log{u"work"_s, u"Work"_s, folder, true, QString(), LogFormat::text};
    if (writeEntry(u"entry "_s + tag + u' ' + QString(1500, u'y'), u"2024-03-05"_s, log, now))
        std::fprintf(stderr, "entry not written\n");

    AppState state = loadState(now);
    markCompleted(state, writer, QDate(2000, 1, 1).addDays(number).toString(Qt::ISODate));
    saveState(state);

    AppConfig config = loadConfig();
    config.logs = {log};
    config.logs.first().templateText = tag + u' ' + QString(number % 300, u'z');
    saveConfig(config);

    saveDraft(u"draft "_s + tag, log, u"2024-03-05"_s);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const bool agent = qstrcmp(argv[1], "agent") == 0;
    const QString writer = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const bool once = qstrcmp(argv[4], "once") == 0;
    for (int number = 0;; ++number) {
        if (agent)
            agentPass(u"%1 %2"_s.arg(writer).arg(number));
        else
            applicationPass(writer, number, folder);
        if (once)
            return 0;
    }
}
