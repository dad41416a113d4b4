#pragma once

#include <QObject>
#include <QStringList>

// The client object GNOME's session manager exports for a registered program: it sends the
// questions and records the answers as "ok" or "refused: <reason>".
class FakeGnomeSessionClient : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager.ClientPrivate")

public:
    static inline const QString objectPath = QStringLiteral("/org/gnome/SessionManager/Client1");

    QStringList answers;

public Q_SLOTS:
    void EndSessionResponse(bool isOk, const QString &reason);

Q_SIGNALS:
    void QueryEndSession(uint flags);
    void EndSession(uint flags);
    void Stop();
    void CancelEndSession();
};
