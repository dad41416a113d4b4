#pragma once

#include "SessionEnd.h"

#include <QStringList>

// A session manager and blocks in memory: the test emits the manager's signals itself; answers
// are recorded as "ok" or "refused: <reason>", and the blocks as held or not.
class FakeSessionEnd : public SessionEnd
{
    Q_OBJECT

public:
    void registerClient() override { registered = true; }
    void answerQueryEndSession(bool ok, const QString &reason) override
    {
        answers.append(ok ? QStringLiteral("ok") : QStringLiteral("refused: ") + reason);
    }
    void setBlocking(bool block, const QString &reason) override
    {
        blocking = block;
        blockingReason = block ? reason : QString();
    }

    bool registered = false;
    QStringList answers;
    bool blocking = false;
    QString blockingReason;
};
