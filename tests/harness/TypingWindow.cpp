/*
 * Runs a helper program that gets a window title and the path of a file in a temporary folder. The
 * window is found by that title, moved and activated; typed then reads the file back.
 */
#include "TypingWindow.h"

#include "XTools.h"

#include <QFile>

using namespace Qt::StringLiterals;

TypingWindow::TypingWindow(const QPoint &position)
{
    static int instances = 0;
    const QString title = u"vellin-typing-%1"_s.arg(++instances);
    m_process.start(QStringLiteral(TYPING_WINDOW_PATH), {title, m_folder.filePath(u"typed"_s)});
    // Searches visible windows only, so the move and activation below act on a window that is
    // already mapped.
    m_id = XTools::waitForWindows({u"--onlyvisible"_s, u"--name"_s, title}).value(0).toUInt();
    XTools::xdotool({u"windowmove"_s, u"--sync"_s, QString::number(m_id), QString::number(position.x()),
                     QString::number(position.y())});
    activate();
}

TypingWindow::~TypingWindow()
{
    m_process.kill();
    m_process.waitForFinished();
}

void TypingWindow::activate() const
{
    XTools::xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(m_id)});
}

QString TypingWindow::typed() const
{
    QFile file(m_folder.filePath(u"typed"_s));
    // A file that can't be opened, such as one not yet created, reads as nothing typed.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
