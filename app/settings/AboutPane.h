#pragma once

#include <QPointer>
#include <QWidget>

class SettingsModel;

// The About pane: name, version, licence, the update check, and the links and support
// address the build names.
class AboutPane : public QWidget
{
    Q_OBJECT

public:
    AboutPane(SettingsModel *model, const QString &version, QWidget *parent = nullptr);

private:
    QWidget *buildIdentity(const QString &version);
    // None when the build names no address.
    static QWidget *buildLinks();

    QPointer<SettingsModel> m_model;
};
