#pragma once

#include <QObject>

class AppDelegate;
class QSessionManager;

// Answers the X session manager with the controller's quit decision, so that the end of a
// session is refused while an entry is owed. Under Wayland there is no such manager and this
// hears nothing.
class XSessionClient : public QObject
{
    Q_OBJECT

public:
    explicit XSessionClient(AppDelegate &delegate, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitData(QSessionManager &manager);
    static void saveState(QSessionManager &manager);

    AppDelegate &m_delegate;
};
