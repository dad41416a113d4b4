#pragma once

#include <QString>

// One log's page in the prompt: a copy of what the controller decided the user
// should write, plus what the user has typed so far.
struct PromptTab
{
    QString logID;
    QString logName;
    QString day; // a day key, "yyyy-MM-dd"
    QString templateText;
    QString text;
    bool owed = false;
    bool folderMissing = false;

    bool operator==(const PromptTab &) const = default;
};
