#pragma once

#include <QString>

class SessionEnd;

// Vellin's hold on the end of the session: the desktop's logout and shutdown blocks, taken for as
// long as a request to end the session would be refused, and the answer to a session manager
// that asks. The reason the desktop shows beside Vellin's name is the same for both.
class SessionEndBlocks
{
public:
    // Read at each use: the user's language is loaded after start-up.
    static QString reason();

    explicit SessionEndBlocks(SessionEnd &sessionEnd);

    // Takes the blocks when the session's end would be refused, lets go of them otherwise.
    void follow(bool refuse);
    // Answers the session manager's question, and keeps the blocks in step with the answer.
    void answer(bool refuse);
    bool held() const { return m_held; }

private:
    SessionEnd &m_sessionEnd;
    bool m_held = false;
};
