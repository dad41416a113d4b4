#pragma once

#include <QString>

// A session bus of its own for one program under test, which the test can take away as a
// session that ends without a session manager does.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Empty when the daemon did not start.
    QString address() const;
    void end();

private:
    QString m_address;
    qint64 m_pid = 0;
};
