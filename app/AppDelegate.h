#pragma once

#include "AppState.h"
#include "Clock.h"
#include "KeyboardHandover.h"
#include "PromptModel.h"
#include "SessionEndBlocks.h"
#include "SettingsModel.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AboutBox;
class AppMenu;
class InputIdle;
class ProgramBus;
class Processes;
class PromptPanel;
class QWindow;
class SessionEnd;
class SettingsView;
class WindowStacking;

// The application's controller: it decides when the prompt is up and what its tabs hold,
// writes submitted entries and unsent drafts through the Store, keeps the prompt in front
// while an entry is owed, and stacks the application's other windows around it. Every
// decision sees the files as they are now: the Store reuses only what an unchanged file held.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds watchdogInterval{2000};
    static constexpr std::chrono::milliseconds draftSaveDelay{1000};
    // After a manual update check, the windows that appear are lifted above the prompt
    // this often, for five seconds.
    static constexpr int updateCheckLifts = 100;
    static constexpr std::chrono::milliseconds updateCheckLiftSpacing{50};

    enum class TerminateReply
    {
        now,
        cancel
    };
    // Why a request to quit goes through or is refused, in the order the inputs are read.
    enum class QuitVerdict
    {
        updating,
        ordinaryQuit,
        paused,
        interruptionDisabled,
        nothingOwed,
        owed
    };

    AppDelegate(ProgramBus &bus, Processes &processes, WindowStacking &stacking, InputIdle &idle,
                SessionEnd &sessionEnd, Clock clock = systemTime, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence, once the event loop runs.
    void applicationDidFinishLaunching();
    // A second start of the application, or a click on the tray icon.
    void reopen();
    // Whether a request to quit may go through. A session ending on its own gives its reason
    // code; every other quit has none and always goes through.
    TerminateReply applicationShouldTerminate(const std::optional<QString> &reason);
    // A quit without a reason: the menu, the tray, a signal, the uninstall preparation.
    void quit();
    // Holds logout and shutdown back for as long as a request would be refused. Followed on
    // every event that may change the answer, and at every turn of the day.
    void updateSessionBlocking();
    // On every way out of the event loop.
    void applicationWillTerminate();

    void showPrompt();
    void hidePrompt();
    void dismissPrompt();
    bool owedNow() const;
    static bool owesAny(const QList<OwedEntry> &owed);
    // Returns the owed entries the tabs were built from, so that callers need not read the
    // files a second time for the same moment.
    QList<OwedEntry> refreshTabs(bool onShow);
    QString tabDay(const LogConfig &log, const QList<OwedEntry> &owed, const QDateTime &now) const;
    PromptTab makeTab(const LogConfig &log, const QString &day);
    void submit();
    void noteTextChanged(const QString &logID);
    void flushDrafts(bool report);
    void watchdogTick();
    void liftOtherWindows();
    void applySettingsLevel();
    void openSettings();
    void checkForUpdates();
    void refreshHelperRegistration();
    // Before the user removes the program: asks, then lets go of the agent and quits.
    void confirmUninstall();
    void prepareUninstall();
    void offerHelperOnFirstRun();

    PromptModel &model() { return m_model; }
    SettingsModel &settingsModel() { return m_settingsModel; }
    PromptPanel *panel() const { return m_panel.get(); }
    SettingsView *settingsWindow() const { return m_settingsWindow.get(); }
    bool promptActive() const { return m_promptActive; }
    // The watchdog runs only while there is something to watch: the prompt or a window.
    bool watchdogRunning() const { return m_watchdog.isActive(); }
    // Text typed less than draftSaveDelay ago, to be saved with a report of where it went.
    bool draftSavePending() const { return m_draftTimer.isActive(); }
    // The prompt is up and waits for the user to pause before it takes the keyboard.
    bool waitingForKeyboard() const { return m_keyboard.waiting(); }
    AppMenu *menu() const { return m_menu.get(); }

Q_SIGNALS:
    // The decision let a quit through: the event loop should end now.
    void quitRequested();

private:
    void installActions();
    void createPanel();
    void openSettingsIfSomeLogHasNoFolder();
    void startWatchdog();
    void updateWatchdog();
    bool panelVisible() const;
    // The settings or an alert, which stand above the panel.
    bool ownWindowInFront() const;
    void bringPanelBack();
    QList<QWindow *> windowsAbovePanel() const;
    QWindow *panelWindow() const;
    QWindow *settingsWindowHandle() const;
    void chooseSelection(const QList<PromptTab> &tabs, bool onShow);
    void showOwedInTray(const AppConfig &config, const QList<OwedEntry> &owed);
    bool settled(const QDateTime &now) const;
    void scheduleUpdateCheckLifts();
    void showAbout();
    void createMenu();
    void joinSessionManager();
    // The files as one decision read them.
    struct OwedReading
    {
        QDateTime now;
        AppConfig config;
        QList<OwedEntry> owedIncludingToday;
    };
    // The one rule for both the answer to a request and the blocks held in advance of one.
    QuitVerdict quitVerdict(bool sessionEnding, const OwedReading *reading = nullptr) const;
    // What is owed by the prompt time, for the tabs.
    QList<OwedEntry> followOwed(const OwedReading &reading);
    void scheduleOwedTurn(const OwedReading &reading);
    void forgetDesktopDraft(const LogConfig &log, const QString &day);
    QString olderDraftsNotice(const LogConfig &log, const QString &day) const;

    ProgramBus &m_bus;
    Processes &m_processes;
    WindowStacking &m_stacking;
    SessionEnd &m_sessionEnd;
    SessionEndBlocks m_sessionEndBlocks;
    const Clock m_clock;
    PromptModel m_model;
    SettingsModel m_settingsModel;
    std::unique_ptr<AppMenu> m_menu;
    std::unique_ptr<PromptPanel> m_panel;
    std::unique_ptr<SettingsView> m_settingsWindow;
    std::unique_ptr<AboutBox> m_aboutBox;
    bool m_promptActive = false;
    QTimer m_watchdog;
    QTimer m_owedTurn;
    QSet<QString> m_dirty;
    // "logID|day" of the Desktop drafts that a tab took its text from, or that took a tab's
    // text in this run: they go together with the tab's own draft, or they would come back.
    QSet<QString> m_desktopDraftsInTabs;
    // What the last refresh found to tell: a draft brought back from the Desktop, or
    // drafts of days that no tab shows.
    QString m_draftNotice;
    QTimer m_draftTimer;
    KeyboardHandover m_keyboard;
};
