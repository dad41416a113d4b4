/*
 * Turns the user's actions in the settings window into changes to the model, and keeps the
 * selection and message lines that go with them. Configuration changes follow one path: copy the
 * model's config, edit the copy, hand it back with setConfig, then update the selection and clear
 * the message. The setters are the one place where view state changes and its signals are sent.
 * The model is reached through m_model without a null check, so it must be alive whenever a log is
 * queried or changed.
 */
#include "SettingsViewState.h"

#include "SettingsModel.h"

#include <QUuid>

using namespace Qt::StringLiterals;

SettingsViewState::SettingsViewState(SettingsModel *model, QObject *parent) : QObject(parent), m_model(model)
{
}

std::optional<LogConfig> SettingsViewState::selectedLog() const
{
    if (!m_selectedID) {
        return std::nullopt;
    }
    return m_model->log(*m_selectedID);
}

bool SettingsViewState::canAddLog() const
{
    return m_model->config().logs.size() < SettingsModel::maxLogs;
}

bool SettingsViewState::canRemoveLog() const
{
    return m_model->config().logs.size() > SettingsModel::minLogs && m_selectedID.has_value();
}

// Like the other setters, this emits even when the value stays the same, so a connected slot must
// cope with repeats.
void SettingsViewState::setSelectedID(const std::optional<QString> &id)
{
    m_selectedID = id;
    Q_EMIT selectedIDChanged();
}

void SettingsViewState::setMessage(const QString &message)
{
    m_message = message;
    Q_EMIT messageChanged();
}

void SettingsViewState::setHelperMessage(const QString &message)
{
    m_helperMessage = message;
    Q_EMIT helperMessageChanged();
}

void SettingsViewState::setConfirmRemove(bool confirm)
{
    m_confirmRemove = confirm;
    Q_EMIT confirmRemoveChanged();
}

void SettingsViewState::selectInitialLog()
{
    // An existing selection stays, even when its log has vanished.
    if (m_selectedID) {
        return;
    }
    const QList<LogConfig> &logs = m_model->config().logs;
    setSelectedID(logs.isEmpty() ? std::nullopt : std::optional<QString>(logs.first().id));
}

void SettingsViewState::turnHelperOn()
{
    // Cleared before the attempt, so that a success leaves no old error standing. A failure
    // therefore emits helperMessageChanged twice.
    setHelperMessage(QString());
    if (const std::optional<QString> error = m_model->turnHelperOn()) {
        setHelperMessage(tr("Couldn't turn the helper on (%1). If this keeps happening, log out and back in, "
                            "then try again.")
                             .arg(*error));
    }
}

void SettingsViewState::addLog()
{
    if (!canAddLog()) {
        return;
    }
    LogConfig log;
    log.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    log.name = tr("New log");
    log.isRequired = false;
    log.format = LogFormat::markdown;
    AppConfig config = m_model->config();
    config.logs.append(log);
    // The model gets the new log before it is selected, so that listeners to selectedIDChanged can
    // already find it through selectedLog.
    m_model->setConfig(config);
    setSelectedID(log.id);
    setMessage(QString());
}

void SettingsViewState::removeSelectedLog()
{
    if (m_model->config().logs.size() <= SettingsModel::minLogs || !m_selectedID) {
        return;
    }
    AppConfig config = m_model->config();
    config.logs.removeIf([&](const LogConfig &log) { return log.id == *m_selectedID; });
    m_model->setConfig(config);
    // The selection falls to the first log left: removing B from A, B, C selects A. Keeping the
    // old id would leave selectedLog looking for a removed log.
    setSelectedID(config.logs.isEmpty() ? std::nullopt : std::optional<QString>(config.logs.first().id));
    setMessage(QString());
}

void SettingsViewState::chooseFolder(const QString &id, const std::optional<QString> &chosen)
{
    if (!chosen) {
        return;
    }
    // Standardized before comparing, because folderUsedByAnotherLog compares plain strings and
    // expects its path in this form.
    const QString path = SettingsModel::standardizedFolderPath(*chosen);
    if (folderUsedByAnotherLog(id, path)) {
        setMessage(tr("Another log already uses that folder. Each log needs its own folder."));
        return;
    }
    setMessage(QString());
    m_model->setLogFolder(id, path);
}

bool SettingsViewState::folderUsedByAnotherLog(const QString &id, const QString &path) const
{
    for (const LogConfig &log : m_model->config().logs) {
        // The log being edited is skipped, so choosing its present folder again is no conflict.
        // Logs without a folder can't clash, and the check guards the dereference below.
        if (log.id == id || !log.hasFolder()) {
            continue;
        }
        if (SettingsModel::standardizedFolderPath(*log.resolvedFolder()) == path) {
            return true;
        }
    }
    return false;
}
