#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SettingsModel;
class SettingsViewState;

// The General pane: prompt time, the two pauses, the background helper's status and
// the way to uninstall.
class GeneralPane : public QWidget
{
    Q_OBJECT

public:
    GeneralPane(SettingsModel *model, SettingsViewState *state, QWidget *parent = nullptr);

private:
    QWidget *buildSchedule();
    QWidget *buildEnforcement();
    QWidget *buildHelperStatus();
    QWidget *buildUninstall();
    void showSchedule();
    void showEnforcement();
    void showHelperStatus();
    void pressHelperButton();

    QPointer<SettingsModel> model;
    QPointer<SettingsViewState> state;
    QComboBox *hourPicker = nullptr;
    QComboBox *minutePicker = nullptr;
    QCheckBox *pauseAll = nullptr;
    QCheckBox *pauseShutdownBlocking = nullptr;
    QWidget *helperStatus = nullptr;
    QLabel *helperStatusText = nullptr;
    QPushButton *helperButton = nullptr;
    QLabel *helperMessage = nullptr;
};
