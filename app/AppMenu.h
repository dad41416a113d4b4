#pragma once

#include <QIcon>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// What a desktop menu bar would hold, for desktops that have none: the items live in the
// tray icon's menu where there is a tray, and Settings and Quit keep their shortcuts in every
// window of the application, so each item has another way in where there is no tray.
class AppMenu : public QObject
{
    Q_OBJECT

public:
    AppMenu();
    ~AppMenu() override;

    QAction *aboutAction() const { return m_aboutAction; }
    QAction *checkForUpdatesAction() const { return m_checkForUpdatesAction; }
    QAction *settingsAction() const { return m_settingsAction; }
    QAction *quitAction() const { return m_quitAction; }
    // Vellin's full-colour icon, or the drawn one when the icon theme has none.
    static QIcon appIcon();

    // Ctrl+, and Ctrl+Q work while this window has the keyboard.
    void addShortcutsTo(QWidget *window);
    // The tray icon tells what is owed, by the logs' names; none gives the plain icon back.
    void showOwed(const QStringList &logNames);
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }

Q_SIGNALS:
    // A click on the tray icon: the user reaching for the application.
    void opened();

private:
    QMenu *m_menu;
    QAction *m_aboutAction = nullptr;
    QAction *m_checkForUpdatesAction = nullptr;
    QAction *m_settingsAction = nullptr;
    QAction *m_quitAction = nullptr;
    const QIcon m_plainTrayIcon;
    QSystemTrayIcon *m_trayIcon;
    QStringList m_owedLogNames;
};
