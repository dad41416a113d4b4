#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Starting programs and showing files, for both programs. The installed layout is
// <prefix>/bin/vellin and <prefix>/libexec/vellin-agent, each found from the running
// executable's own folder.
class Processes
{
public:
    virtual ~Processes() = default;

    static QString applicationPath();
    static QString agentPath();
    // Whether some process runs the program at this path (compared by its real path).
    static bool anyRuns(const QString &programPath);

    // Starts the program in the background, without focus; a readable description on failure.
    virtual std::optional<QString> launch(const QString &path) = 0;
    // Shows the file selected in the file manager, else opens the folder that holds it.
    virtual void revealFile(const QString &path) = 0;
    // Opens the address with the desktop's handler for its scheme; false when there is none.
    virtual bool openAddress(const QUrl &address) = 0;
};
