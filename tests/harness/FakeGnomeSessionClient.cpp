/*
 * Turns each reply into one line of text, keeping the reason only for a refusal.
 */
#include "FakeGnomeSessionClient.h"

using namespace Qt::StringLiterals;

void FakeGnomeSessionClient::EndSessionResponse(bool isOk, const QString &reason)
{
    answers.append(isOk ? u"ok"_s : u"refused: "_s + reason);
}
