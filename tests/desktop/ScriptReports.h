#pragma once

#include <QObject>
#include <QString>

// Receives what a KWin script sends back with callDBus, on the test's own bus connection.
class ScriptReports : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quorvane.vellin.DesktopTest")

public:
    static constexpr auto service = "com.quorvane.vellin.DesktopTest";

    QString last;
    int count = 0;

public Q_SLOTS:
    void report(const QString &value)
    {
        last = value;
        ++count;
    }
};
