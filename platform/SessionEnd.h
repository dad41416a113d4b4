#pragma once

#include <QObject>
#include <QString>

// The desktop's ways of ending the session that Vellin can hold back: a session manager that
// asks its clients first, and blocks that stand in the way of logout and shutdown.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    // Joins a session manager that asks its clients over the bus; nothing where there is none.
    virtual void registerClient() = 0;
    // The answer to queryEndSession: a refusal names the reason in the desktop's logout dialog,
    // once, whether the answer or a logout block held at the time says it.
    virtual void answerQueryEndSession(bool ok, const QString &reason) = 0;
    // Takes or lets go of the logout and shutdown blocks.
    virtual void setBlocking(bool block, const QString &reason) = 0;

Q_SIGNALS:
    // The session is about to end and asks whether it may.
    void queryEndSession();
    // The session ends now: save and leave.
    void endSession();
    // Leave at once.
    void stopRequested();
};
