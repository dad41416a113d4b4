/*
 * Runs xmessage as a separate process and finds its window by the name passed on the command line.
 * The constructor blocks until the window turns up or the search gives up, which leaves the id at
 * 0.
 */
#include "OtherProgramWindow.h"

#include "XTools.h"

using namespace Qt::StringLiterals;

OtherProgramWindow::OtherProgramWindow(const QRect &geometry)
{
    static int instances = 0;
    const QString name = u"vellin-other-%1"_s.arg(++instances);
    // A 300 by 200 window at 10, 20 becomes "300x200+10+20".
    const QString placement =
        u"%1x%2+%3+%4"_s.arg(geometry.width()).arg(geometry.height()).arg(geometry.x()).arg(geometry.y());
    process.start(u"xmessage"_s, {u"-name"_s, name, u"-geometry"_s, placement, u"An ordinary window"_s});
    m_id = XTools::waitForWindows({u"--classname"_s, name}).value(0).toUInt();
    activate();
}

OtherProgramWindow::~OtherProgramWindow()
{
    process.kill();
    // Waits for the killed process to end, so QProcess is not destroyed while it runs.
    process.waitForFinished();
}

void OtherProgramWindow::activate() const
{
    XTools::xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(m_id)});
}
