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

void readWhole(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status = {};
    if (::fstat(fd, &status) == 0) {
        QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
        while (::read(fd, bytes.data(), size_t(bytes.size())) > 0) {
        }
    }
    ::close(fd);
}

// The system calls of one decision of the agent, with nothing decoded: the local time, the
// two markers, the application's file, config.json read whole, then state.json read whole
// or, where no log can be owed (a fresh install), only looked at.
void checkLikeTheAgent(const QByteArray &folder, const QByteArray &application, bool stateRead)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    ::localtime_r(&now, &local);
    struct stat status = {};
    ::lstat((folder + "/DISABLE").constData(), &status);
    struct statx extended = {};
    ::statx(AT_FDCWD, (folder + "/UPDATING").constData(), 0, STATX_MTIME, &extended);
    ::access(application.constData(), F_OK);
    readWhole(folder + "/config.json");
    if (stateRead)
        readWhole(folder + "/state.json");
    else
        ::access((folder + "/state.json").constData(), R_OK);
}

} // namespace

// The yardstick for the agent's idle footprint: QtCore and QtDBus, a bus name and the same
// 15 s timer, doing nothing when it fires. With --checks <application> <fresh|owed> each
// tick makes the agent's system calls in that case too, which shows what reading the files
// afresh costs on its own.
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
