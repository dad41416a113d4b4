#pragma once

#include "AppConfig.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class SettingsModel;

// What the settings window remembers while it exists (selection and message lines),
// and the user's actions that read or write it. It lives as long as the window, so
// closing and reopening keeps the selection and the messages.
class SettingsViewState : public QObject
{
    Q_OBJECT

public:
    explicit SettingsViewState(SettingsModel *model, QObject *parent = nullptr);

    const std::optional<QString> &selectedID() const { return m_selectedID; }
    const QString &message() const { return m_message; }
    const QString &helperMessage() const { return m_helperMessage; }
    bool confirmRemove() const { return m_confirmRemove; }
    // The selected log, when one is selected and it still exists.
    std::optional<LogConfig> selectedLog() const;
    bool canAddLog() const;
    bool canRemoveLog() const;

    void setSelectedID(const std::optional<QString> &id);
    void setMessage(const QString &message);
    void setHelperMessage(const QString &message);
    void setConfirmRemove(bool confirm);

    void selectInitialLog();
    void turnHelperOn();
    void addLog();
    void removeSelectedLog();
    void chooseFolder(const QString &id, const std::optional<QString> &chosen);

Q_SIGNALS:
    void selectedIDChanged();
    void messageChanged();
    void helperMessageChanged();
    void confirmRemoveChanged();

private:
    bool folderUsedByAnotherLog(const QString &id, const QString &path) const;

    QPointer<SettingsModel> m_model;
    std::optional<QString> m_selectedID;
    QString m_message;
    QString m_helperMessage;
    bool m_confirmRemove = false;
};
