#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QStandardPaths>
#include <QTimer>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The system calls of one decision of the agent, with nothing decoded: the local time (with
// the time zone checked again, as QDateTime does), the two markers, the application's file,
// and the stamps of config.json and state.json or, where no log can be owed (a fresh
// install), only a look at state.json. Unchanged files are not read again.
void checkLikeTheAgent(const QByteArray &folder, const QByteArray &application, bool stateRead)
{
    ::tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    ::localtime_r(&now, &local);
    struct stat status = {};
    ::lstat((folder + "/DISABLE").constData(), &status);
    struct statx extended = {};
    ::statx(AT_FDCWD, (folder + "/UPDATING").constData(), 0, STATX_MTIME, &extended);
    ::access(application.constData(), F_OK);
    constexpr unsigned stamp = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    ::statx(AT_FDCWD, (folder + "/config.json").constData(), 0, stamp, &extended);
    if (stateRead)
        ::statx(AT_FDCWD, (folder + "/state.json").constData(), 0, stamp, &extended);
    else
        ::access((folder + "/state.json").constData(), R_OK);
}

} // namespace

// The yardstick for the agent's idle footprint: QtCore and QtDBus, a bus name and the same
// 15 s timer, doing nothing when it fires. With --checks <application> <fresh|owed> each
// tick makes the agent's system calls in that case too, which shows what looking at the
// files costs on its own.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool checks = argc == 4 && QByteArray(argv[1]) == "--checks";
    const QByteArray application = checks ? QByteArray(argv[2]) : QByteArray();
    const bool stateRead = checks && QByteArray(argv[3]) != "fresh";
    const QByteArray folder =
        (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Vellin"_s).toLocal8Bit();
    QDBusConnection::sessionBus().registerService(checks ? u"com.quorvane.vellin.bench.checks"_s
                                                         : u"com.quorvane.vellin.bench.bare"_s);
    QTimer timer;
    timer.setTimerType(Qt::VeryCoarseTimer);
    timer.setInterval(15000);
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        if (checks)
            checkLikeTheAgent(folder, application, stateRead);
    });
    timer.start();
    return app.exec();
}
