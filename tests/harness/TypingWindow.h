#pragma once

#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

// A window of another program that takes what is typed into it, as a terminal would: mapped,
// in front and active once constructed.
class TypingWindow
{
public:
    explicit TypingWindow(const QPoint &position);
    ~TypingWindow();

    quint32 id() const { return m_id; }
    void activate() const;
    // Everything typed into it so far.
    QString typed() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint32 m_id = 0;
};
