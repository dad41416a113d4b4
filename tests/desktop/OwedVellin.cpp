/*
 * Sets up and runs the real application with one entry owed. prepare() writes its configuration,
 * progress and preferences, which must happen before start(); stop() ends it and may be followed
 * by another start(). writtenText() reads back what it left in the journal folder.
 */
#include "OwedVellin.h"

#include "AppConfig.h"
#include "Identifiers.h"
#include "LogicalDay.h"
#include "StoreFixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace Qt::StringLiterals;

void OwedVellin::prepare()
{
    AppConfig config;
    config.promptHour = 4;
    config.promptMinute = 0;
    config.logs = {StoreFixture::requiredLog(u"work"_s)};
    // Installed two days ago and nothing written: yesterday is owed whatever the hour.
    const QDate today = logicalDayStart(QDateTime::currentDateTime());
    // With today the 10th, the 8th is written, which leaves the 9th owed.
    StoreFixture::write(config, dayKey(today.addDays(-2)));
    const QString preferences = QDir::homePath() + u"/.config/"_s + Identifiers::preferencesOrganization;
    QDir().mkpath(preferences);
    QFile file(preferences + u'/' + Identifiers::preferencesApplication + u".conf"_s);
    // The path and the INI form are those QSettings uses on Linux.
    if (file.open(QIODevice::WriteOnly))
        file.write((u"[General]\n"_s + Identifiers::helperPromptShownKey + u"=true\n"_s).toUtf8());
}

QString OwedVellin::journal()
{
    return StoreFixture::folderOf(u"work"_s);
}

// Gives the application its chance to end by itself; the QProcess destructor would kill it
// outright.
OwedVellin::~OwedVellin()
{
    stop();
}

bool OwedVellin::start(const QProcessEnvironment &environment)
{
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(VELLIN_PATH), {});
    return process.waitForStarted();
}

void OwedVellin::stop()
{
    // Lets the destructor follow an explicit stop().
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    // Waits for the end after a kill; if the process has already finished, it returns at once.
    process.waitForFinished();
}

// The files come in no set order and without subfolders, so the result suits a search, not a
// comparison.
QString OwedVellin::writtenText()
{
    QString text;
    QDirIterator files(journal(), QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}
