#include "XSessionClient.h"

#include "AppDelegate.h"

#include <QGuiApplication>
#include <QSessionManager>

using namespace Qt::StringLiterals;

XSessionClient::XSessionClient(AppDelegate &delegate, QObject *parent) : QObject(parent), m_delegate(delegate)
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &XSessionClient::commitData);
    connect(qGuiApp, &QGuiApplication::saveStateRequest, this, &XSessionClient::saveState);
    qGuiApp->installEventFilter(this);
}

// The session manager's "die" reaches the application as a quit that first closes every window,
// and the prompt refuses to close while an entry is owed: leave without asking the windows.
bool XSessionClient::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != qGuiApp || event->type() != QEvent::Quit)
        return false;
    QCoreApplication::exit(0);
    return true;
}

// A bare cancel: asking allowsInteraction() first answers false when the manager only allows
// error dialogs, and the logout would pass; release() afterwards would undo the cancel.
void XSessionClient::commitData(QSessionManager &manager)
{
    if (m_delegate.applicationShouldTerminate(u"xsmp"_s) == AppDelegate::TerminateReply::cancel)
        manager.cancel();
}

// The agent starts the application when it is needed; a session restoring it would race it.
void XSessionClient::saveState(QSessionManager &manager)
{
    manager.setRestartHint(QSessionManager::RestartNever);
}
