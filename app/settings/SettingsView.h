/*
 * Declares the settings window, which owns its view state and panes but only refers to the model,
 * and which shows the pane the model names.
 */
#pragma once

#include "LogsPane.h"
#include "SettingsPane.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMessageBox;
class SettingsModel;
class SettingsViewState;
class SidebarButton;

// The settings window: a sidebar of panes and a scrolling content column. Created
// once and reused; closing only hides it, so its selection and messages survive.
class SettingsView : public QWidget
{
    Q_OBJECT

public:
    // The window is fixed at this size, leaving 820 - 190 = 630 for the content area, margins
    // included; taller panes scroll.
    static constexpr int windowWidth = 820;
    static constexpr int windowHeight = 660;
    static constexpr int sidebarWidth = 190;

    explicit SettingsView(SettingsModel *model, const QString &version = applicationVersion(),
                          QWidget *parent = nullptr);

    static QString applicationVersion();
    SettingsViewState *viewState() const { return m_viewState; }
    void setFolderChooser(LogsPane::FolderChooser chooser);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildSidebar(const QString &version);
    QWidget *buildContent(const QString &version);
    void showPane();
    void showRemovalConfirmation();
    void paintBackgrounds();

    // Not owned; turns null when the model is destroyed.
    QPointer<SettingsModel> m_model;
    // A child of the window, deleted with it.
    SettingsViewState *m_viewState = nullptr;
    QWidget *m_sidebar = nullptr;
    QWidget *m_content = nullptr;
    QMap<SettingsPane, SidebarButton *> m_sidebarButtons;
    QMap<SettingsPane, QWidget *> m_paneBodies;
    QLabel *m_paneTitle = nullptr;
    // The same widget as the logs entry in m_paneBodies, kept under its own type so
    // setFolderChooser can reach it.
    LogsPane *m_logsPane = nullptr;
    // Clears itself when the box is deleted after closing, which lets the next request open a new
    // one.
    QPointer<QMessageBox> m_removalConfirmation;
};
