#pragma once

#include <QPointer>
#include <QWidget>

class SettingsModel;

// The About pane: name, version, the update check, links and the support address.
class AboutPane : public QWidget
{
    Q_OBJECT

public:
    AboutPane(SettingsModel *model, const QString &version, QWidget *parent = nullptr);

private:
    QWidget *buildIdentity(const QString &version);
    QWidget *buildLinks();

    QPointer<SettingsModel> m_model;
};
