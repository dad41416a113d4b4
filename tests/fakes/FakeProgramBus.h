#pragma once

#include "ProgramBus.h"

// The programs' bus in memory: whether the application runs is set by the test, and what was
// claimed, posted and called is counted.
class FakeProgramBus : public ProgramBus
{
    Q_OBJECT

public:
    NameClaim claim(Program program) override;
    void watchShowPrompt() override {}
    bool callReopen() override;
    void watchApplication() override { ++watchApplicationCalls; }
    bool applicationRunning() override { return running; }
    void postShowPrompt() override { ++showPromptPosts; }

    // Ends the application as seen from the bus.
    void endApplication();

    NameClaim nextClaim = NameClaim::claimed;
    bool running = false;
    bool reopenAnswered = true;
    QList<Program> claims;
    int reopenCalls = 0;
    int showPromptPosts = 0;
    int watchApplicationCalls = 0;
};
