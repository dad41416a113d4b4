#pragma once

#include <QProcess>
#include <QRect>

// An ordinary window of another program, mapped, in front and active once
// constructed: what the user works in while Vellin's windows float around it.
class OtherProgramWindow
{
public:
    // `geometry` as X takes it: the frame's top-left corner and the window's size.
    explicit OtherProgramWindow(const QRect &geometry);
    ~OtherProgramWindow();

    quint32 id() const { return m_id; }
    void activate() const;

private:
    QProcess process;
    quint32 m_id = 0;
};
