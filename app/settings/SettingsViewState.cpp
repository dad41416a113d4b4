#include "SettingsViewState.h"

#include "HelperControl.h"
#include "SettingsModel.h"

#include <QUuid>

using namespace Qt::StringLiterals;

SettingsViewState::SettingsViewState(SettingsModel *model, QObject *parent) : QObject(parent), model(model)
{
}

std::optional<LogConfig> SettingsViewState::selectedLog() const
{
    if (!selection) {
        return std::nullopt;
    }
    return model->log(*selection);
}

bool SettingsViewState::canAddLog() const
{
    return model->config().logs.size() < SettingsModel::maxLogs;
}

bool SettingsViewState::canRemoveLog() const
{
    return model->config().logs.size() > SettingsModel::minLogs && selection.has_value();
}

void SettingsViewState::setSelectedID(const std::optional<QString> &id)
{
    selection = id;
    Q_EMIT selectedIDChanged();
}

void SettingsViewState::setMessage(const QString &message)
{
    logsMessage = message;
    Q_EMIT messageChanged();
}

void SettingsViewState::setHelperMessage(const QString &message)
{
    helperLine = message;
    Q_EMIT helperMessageChanged();
}

void SettingsViewState::setConfirmRemove(bool confirm)
{
    confirmingRemoval = confirm;
    Q_EMIT confirmRemoveChanged();
}

void SettingsViewState::selectInitialLog()
{
    // An existing selection stays, even when its log has vanished.
    if (selection) {
        return;
    }
    const QList<LogConfig> &logs = model->config().logs;
    setSelectedID(logs.isEmpty() ? std::nullopt : std::optional<QString>(logs.first().id));
}

void SettingsViewState::turnHelperOn()
{
    setHelperMessage(QString());
    if (const std::optional<QString> error = HelperControl::turnOn()) {
        setHelperMessage(u"Couldn't turn the helper on ("_s + *error +
                         u"). If this keeps happening, log out and back in, then try again."_s);
    }
    model->refreshStatus();
    if (model->helper() == HelperControl::State::needsApproval) {
        model->openLoginItems();
    }
}

void SettingsViewState::addLog()
{
    if (!canAddLog()) {
        return;
    }
    LogConfig log;
    log.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    log.name = u"New log"_s;
    log.isRequired = false;
    log.format = LogFormat::markdown;
    AppConfig config = model->config();
    config.logs.append(log);
    model->setConfig(config);
    setSelectedID(log.id);
    setMessage(QString());
}

void SettingsViewState::removeSelectedLog()
{
    if (model->config().logs.size() <= SettingsModel::minLogs || !selection) {
        return;
    }
    AppConfig config = model->config();
    config.logs.removeIf([&](const LogConfig &log) { return log.id == *selection; });
    model->setConfig(config);
    setSelectedID(config.logs.isEmpty() ? std::nullopt : std::optional<QString>(config.logs.first().id));
    setMessage(QString());
}

void SettingsViewState::chooseFolder(const QString &id, const std::optional<QString> &chosen)
{
    if (!chosen) {
        return;
    }
    const QString path = SettingsModel::standardizedFolderPath(*chosen);
    if (folderUsedByAnotherLog(id, path)) {
        setMessage(u"Another log already uses that folder. Each log needs its own folder."_s);
        return;
    }
    setMessage(QString());
    model->setLogFolder(id, path);
}

bool SettingsViewState::folderUsedByAnotherLog(const QString &id, const QString &path) const
{
    for (const LogConfig &log : model->config().logs) {
        if (log.id == id || !log.hasFolder()) {
            continue;
        }
        if (SettingsModel::standardizedFolderPath(*log.resolvedFolder()) == path) {
            return true;
        }
    }
    return false;
}
