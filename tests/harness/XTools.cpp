/*
 * Inspects and steers X windows by running command-line tools and parsing what they print.
 * Everything goes through run, which keeps an event loop going so that the test's own windows and
 * timers stay alive meanwhile. Failures don't raise errors: they show as empty text, an empty list
 * or an id of 0. The polling functions give up after a fixed number of tries.
 */
#include "XTools.h"

#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace XTools {

namespace {

// Picks every hexadecimal number out of the text: "window id # 0x2a00007" gives the one id
// 44040199.
QList<quint32> windowIds(const QString &xpropOutput)
{
    QList<quint32> ids;
    static const QRegularExpression hex(u"0x[0-9a-f]+"_s);
    for (const QRegularExpressionMatch &match : hex.globalMatch(xpropOutput))
        ids.append(match.captured().toUInt(nullptr, 16));
    return ids;
}

// Spins an event loop instead of sleeping, so windows of this process can still paint and answer.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The prompt panel is the one visible window titled exactly Vellin.
const QStringList panelSearch{u"--onlyvisible"_s, u"--name"_s, u"^Vellin$"_s};

} // namespace

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that can't be started never emits finished, so the error must end the loop too.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // After 20 seconds the loop ends anyway, and whatever output has arrived by then is returned.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    loop.exec();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString xdotool(const QStringList &arguments)
{
    return run(u"xdotool"_s, arguments).trimmed();
}

QList<quint32> stackingBottomToTop()
{
    return windowIds(run(u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s}));
}

quint32 activeWindow()
{
    // The result is 0 when no window is active as well as when the output holds no id.
    return windowIds(run(u"xprop"_s, {u"-root"_s, u"_NET_ACTIVE_WINDOW"_s})).value(0);
}

QString windowProperty(quint32 window, const QString &name)
{
    return run(u"xprop"_s, {u"-id"_s, QString::number(window), name});
}

bool isViewable(quint32 window)
{
    // Viewable means that the window and its ancestors are mapped; it may still be covered by
    // others.
    return run(u"xwininfo"_s, {u"-id"_s, QString::number(window)}).contains(u"IsViewable");
}

QRect windowGeometry(quint32 window)
{
    QHash<QString, int> values;
    const QStringList lines =
        xdotool({u"getwindowgeometry"_s, u"--shell"_s, QString::number(window)}).split(u'\n');
    // Each line is a pair such as "WIDTH=300". Lines that are not needed do no harm, and a missing
    // one reads as 0.
    for (const QString &line : lines)
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    return QRect(values.value(u"X"_s), values.value(u"Y"_s), values.value(u"WIDTH"_s),
                 values.value(u"HEIGHT"_s));
}

bool wmSupports(const QString &name)
{
    return run(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTED"_s}).contains(name);
}

QStringList visiblePanels()
{
    return xdotool(QStringList{u"search"_s} + panelSearch).split(u'\n', Qt::SkipEmptyParts);
}

QStringList waitForWindows(const QStringList &searchArguments)
{
    const QStringList arguments = QStringList{u"search"_s} + searchArguments;
    QStringList windows;
    // Up to 200 searches with 50 ms between them, so a window that never comes costs about 10
    // seconds plus the time of the searches.
    for (int attempt = 0; attempt < 200 && windows.isEmpty(); ++attempt) {
        if (attempt > 0)
            wait(50);
        windows = xdotool(arguments).split(u'\n', Qt::SkipEmptyParts);
    }
    return windows;
}

void movePointer(const QPoint &position)
{
    // xdotool's synced move waits for the pointer to move, and when it is there already waits
    // out a quarter of a minute instead.
    const QString here = xdotool({u"getmouselocation"_s, u"--shell"_s});
    // The closing newline makes the match exact: without it, a target of Y=2 would also match a
    // pointer at Y=20.
    const QString there = u"X=%1\nY=%2\n"_s.arg(position.x()).arg(position.y());
    if (here.startsWith(there))
        return;
    xdotool({u"mousemove"_s, u"--sync"_s, QString::number(position.x()), QString::number(position.y())});
}

QString waitForPanel()
{
    // An empty string when no panel appeared in time.
    return waitForWindows(panelSearch).value(0);
}

// Sets a harmless window state through the window manager, takes it off again and waits for each
// change to show in the window's property. Once both have shown, the manager has taken in the
// window and acted on requests for it.
void settleWindowManager(quint32 window)
{
    const QString id = QString::number(window);
    const auto marked = [window] {
        return windowProperty(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_SKIP_PAGER"_s);
    };
    // Two changes are needed: if the mark were already set, the first wait would end at once and
    // prove nothing, but the removal still would.
    for (const bool mark : {true, false}) {
        run(u"wmctrl"_s,
            {u"-i"_s, u"-r"_s, id, u"-b"_s, mark ? u"add,skip_pager"_s : u"remove,skip_pager"_s});
        // Waits at most 500 times 20 ms, about 10 seconds, not counting the xprop runs, and then
        // goes on without reporting a failure.
        for (int attempt = 0; attempt < 500 && marked() != mark; ++attempt)
            wait(20);
    }
}

void clickInto(const QString &panel)
{
    // A synced move waits for the pointer to move, which it never does when it is there already.
    xdotool({u"mousemove"_s, u"--window"_s, panel, u"259"_s, u"159"_s});
    // This target is one pixel from the first on both axes, so there is a movement to wait for,
    // and the click is sent only after it.
    xdotool({u"mousemove"_s, u"--sync"_s, u"--window"_s, panel, u"260"_s, u"160"_s});
    xdotool({u"click"_s, u"1"_s});
}

} // namespace XTools
