#pragma once

#include <QString>
#include <QTemporaryDir>

// Gives a test its own HOME and XDG folders so nothing touches the real user's files.
class TestEnvironment
{
public:
    TestEnvironment();

    QString home() const;
    QString dataHome() const;
    QString configHome() const;
    QString desktop() const;
    // A fresh folder inside the temporary home, created on demand.
    QString makeFolder(const QString &relativePath) const;

private:
    QTemporaryDir root;
};
