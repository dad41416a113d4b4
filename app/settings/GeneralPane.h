/*
 * Declares a pane that stores no settings of its own: the build methods create the widgets once,
 * and the show methods refill them from the model and the view state.
 */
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

    // Not owned: a QPointer turns null if its object is destroyed first.
    QPointer<SettingsModel> m_model;
    QPointer<SettingsViewState> m_state;
    QComboBox *m_hourPicker = nullptr;
    QComboBox *m_minutePicker = nullptr;
    QCheckBox *m_pauseAll = nullptr;
    QCheckBox *m_pauseShutdownBlocking = nullptr;
    // Hiding this widget hides the three below it, which are its descendants.
    QWidget *m_helperStatus = nullptr;
    QLabel *m_helperStatusText = nullptr;
    QPushButton *m_helperButton = nullptr;
    QLabel *m_helperMessage = nullptr;
};
