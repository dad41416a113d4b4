/*
 * Runs the main application: it shows the prompt, refuses to dismiss it while entries are owed,
 * keeps drafts of unfinished text, writes submitted entries and holds back the end of the session.
 * applicationDidFinishLaunching() sets this up in a fixed order; timers, bus messages and window
 * events drive it from then on. refreshTabs() is the centre: it saves drafts, finishes a pending
 * entry, reads what is owed and rebuilds the model's tabs. followOwed() passes each such reading
 * on to the session blocks, the tray and the timer for the next change. Between calls, m_dirty
 * holds the logs whose text awaits saving, and m_desktopDraftsInTabs the Desktop drafts tied to a
 * tab's text.
 */
#include "AppDelegate.h"

#include "AboutBox.h"
#include "Alert.h"
#include "AppMenu.h"
#include "BuildFacts.h"
#include "Draft.h"
#include "EntryFile.h"
#include "EventLog.h"
#include "HelperControl.h"
#include "Identifiers.h"
#include "LogicalDay.h"
#include "Markers.h"
#include "Processes.h"
#include "ProgramBus.h"
#include "PromptPanel.h"
#include "PromptView.h"
#include "SessionEnd.h"
#include "SettingsView.h"
#include "Submission.h"
#include "WindowStacking.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString updatesPage = u"appstream://"_s + Identifiers::desktopId;

std::optional<LogConfig> logWithID(const AppConfig &config, const QString &id)
{
    const auto found = std::find_if(config.logs.cbegin(), config.logs.cend(),
                                    [&id](const LogConfig &log) { return log.id == id; });
    return found == config.logs.cend() ? std::nullopt : std::optional(*found);
}

std::optional<PromptTab> tabOf(const QList<PromptTab> &tabs, const QString &logID)
{
    const auto found = std::find_if(tabs.cbegin(), tabs.cend(),
                                    [&logID](const PromptTab &tab) { return tab.logID == logID; });
    return found == tabs.cend() ? std::nullopt : std::optional(*found);
}

// Tabs stand in the order of the configured logs, so the first owed one is the topmost log in the
// settings that owes an entry. Empty when no tab is owed.
QString firstOwed(const QList<PromptTab> &tabs)
{
    const auto found =
        std::find_if(tabs.cbegin(), tabs.cend(), [](const PromptTab &tab) { return tab.owed; });
    return found == tabs.cend() ? QString() : found->logID;
}

QString firstTab(const QList<PromptTab> &tabs)
{
    return tabs.isEmpty() ? QString() : tabs.first().logID;
}

// With the day in the key, forgetting today's Desktop draft leaves yesterday's draft of the same
// log alone.
QString draftKey(const QString &logID, const QString &day)
{
    return logID + u'|' + day;
}

// A path as the user knows it, with the home folder written "~".
QString shownPath(const QString &path)
{
    const QString home = QDir::homePath();
    // The slash in the comparison keeps a neighbour out: with the home "/home/ab", the path
    // "/home/abc/x" stays as it is, while "/home/ab/x" becomes "~/x".
    return path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path;
}

QString keptDraftNotice(const QString &day, const QString &path)
{
    return QCoreApplication::translate("AppDelegate", "Unsent draft of %1 kept in %2")
        .arg(shortDayText(day), shownPath(path));
}

// What is owed at the prompt time from what is owed at the end of the session, which waits
// for today's entry even before then: one reading of the files serves both.
QList<OwedEntry> owedByPromptTime(QList<OwedEntry> owedIncludingToday, const AppConfig &config,
                                  const QDateTime &now)
{
    // Before the prompt time only today's entry is taken out. One still owed for an earlier day
    // stays, whatever the hour.
    if (promptTimeReached(config, now))
        return owedIncludingToday;
    const QString today = dayKey(logicalDayStart(now));
    owedIncludingToday.removeIf([&today](const OwedEntry &entry) { return entry.day == today; });
    return owedIncludingToday;
}

// A helper that needs approval counts too: its entry exists although the desktop has switched it
// off, so prepareUninstall() has to remove it.
bool helperRegistered()
{
    const HelperControl::State state = HelperControl::currentState();
    return state == HelperControl::State::on || state == HelperControl::State::needsApproval;
}

// An action that reaches the controller only while it exists.
template <typename... Args>
std::function<void(Args...)> weakly(AppDelegate *delegate, void (AppDelegate::*method)(Args...))
{
    return [self = QPointer(delegate), method](Args... args) {
        if (self)
            (self.data()->*method)(args...);
    };
}

} // namespace

AppDelegate::AppDelegate(ProgramBus &bus, Processes &processes, WindowStacking &stacking, InputIdle &idle,
                         SessionEnd &sessionEnd, Clock clock, QObject *parent)
    : QObject(parent), m_bus(bus), m_processes(processes), m_stacking(stacking), m_sessionEnd(sessionEnd),
      m_sessionEndBlocks(sessionEnd), m_clock(std::move(clock)), m_keyboard(idle, stacking)
{
    m_watchdog.setInterval(watchdogInterval);
    m_owedTurn.setSingleShot(true);
    // A coarse timer may be off by 5% of its interval, which over a wait of ten hours is half an
    // hour.
    m_owedTurn.setTimerType(Qt::PreciseTimer);
    connect(&m_owedTurn, &QTimer::timeout, this, &AppDelegate::updateSessionBlocking);
    m_draftTimer.setSingleShot(true);
    m_draftTimer.setInterval(draftSaveDelay);
    // This is the one save that reports a failure to the user; the other callers save on the way
    // to something else and stay silent.
    connect(&m_draftTimer, &QTimer::timeout, this, [this] { flushDrafts(true); });
}

// Defaulted here, where the menu, the panel and the windows held by unique_ptr are complete types.
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    clearUpdateMarker();
    refreshHelperRegistration();
    installActions();
    m_bus.watchShowPrompt();
    connect(&m_bus, &ProgramBus::showPromptReceived, this, &AppDelegate::showPrompt);
    connect(&m_bus, &ProgramBus::reopenRequested, this, &AppDelegate::reopen);
    // A session that ends without a session manager takes its bus along: save and leave.
    connect(&m_bus, &ProgramBus::sessionBusLost, this, [this] {
        EventLog::append(u"[app] session bus gone, quitting"_s);
        quit();
    });
    // An alert runs its own event loop, so a message from the bus can call showPrompt() while this
    // question is still open. The actions and the bus connections are therefore set up before it.
    offerHelperOnFirstRun();
    joinSessionManager();
    // The prompt's window first: the tray can come a moment after it.
    showPrompt();
    createMenu();
    // Comes after the prompt and the menu, so that the settings are raised above the panel and get
    // the menu's shortcuts.
    openSettingsIfSomeLogHasNoFolder();
    startWatchdog();
    // The tray did not exist yet when showPrompt() looked at what is owed, so it is told now.
    updateSessionBlocking();
}

void AppDelegate::createMenu()
{
    m_menu = std::make_unique<AppMenu>();
    connect(m_menu->aboutAction(), &QAction::triggered, this, &AppDelegate::showAbout);
    connect(m_menu->checkForUpdatesAction(), &QAction::triggered, this, &AppDelegate::checkForUpdates);
    connect(m_menu->settingsAction(), &QAction::triggered, this, &AppDelegate::openSettings);
    connect(m_menu->quitAction(), &QAction::triggered, this, &AppDelegate::quit);
    connect(m_menu.get(), &AppMenu::opened, this, &AppDelegate::reopen);
    // The panel exists by now, since the launch shows the prompt before it creates the menu. The
    // settings window gets the shortcuts in openSettings().
    m_menu->addShortcutsTo(m_panel.get());
}

void AppDelegate::joinSessionManager()
{
    connect(&m_sessionEnd, &SessionEnd::queryEndSession, this, [this] {
        m_sessionEndBlocks.answer(applicationShouldTerminate(u"gnome"_s) == TerminateReply::cancel);
    });
    // The session ends whatever was answered: save and leave.
    connect(&m_sessionEnd, &SessionEnd::endSession, this, [this] {
        flushDrafts(false);
        m_sessionEnd.answerQueryEndSession(true, QString());
        Q_EMIT quitRequested();
    });
    connect(&m_sessionEnd, &SessionEnd::stopRequested, this, &AppDelegate::quitRequested);
    // Registered after the connections are made, so that a query arriving right away finds its
    // handler.
    m_sessionEnd.registerClient();
}

void AppDelegate::reopen()
{
    showPrompt();
}

// Having a reason means that the session is ending; its text goes only to the log. Without one
// this is an ordinary quit, which is never refused. Drafts are saved before the verdict, because
// the program may be ended soon after either reply.
AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate(const std::optional<QString> &reason)
{
    flushDrafts(false);
    const QuitVerdict verdict = quitVerdict(reason.has_value());
    if (verdict == QuitVerdict::updating)
        return TerminateReply::now;
    EventLog::append(u"[app] terminate requested: reason="_s + reason.value_or(u"none"_s));
    switch (verdict) {
    case QuitVerdict::owed:
        EventLog::append(u"[app] system quit while owed, showing panel, replying terminateCancel"_s);
        showPrompt();
        return TerminateReply::cancel;
    case QuitVerdict::interruptionDisabled:
        EventLog::append(u"[app] interruption disabled, allowing"_s);
        break;
    case QuitVerdict::nothingOwed:
        EventLog::append(u"[app] nothing owed, allowing"_s);
        break;
    case QuitVerdict::updating:
    case QuitVerdict::ordinaryQuit:
    case QuitVerdict::paused:
        break;
    }
    return TerminateReply::now;
}

// quitVerdict() without a session end gives either updating or ordinaryQuit, and both are answered
// with now. A user can thus quit while entries are owed; the agent then launches the application
// again.
void AppDelegate::quit()
{
    if (applicationShouldTerminate(std::nullopt) == TerminateReply::now)
        Q_EMIT quitRequested();
}

// The single-shot m_owedTurn calls this, and followOwed() starts that timer again, so the chain of
// wake-ups keeps itself going.
void AppDelegate::updateSessionBlocking()
{
    const QDateTime now = m_clock();
    const AppConfig config = loadConfig();
    followOwed({now, config, currentOwed(config, true, now)});
}

// Every look at what is owed keeps the blocks and the tray in step with it.
QList<OwedEntry> AppDelegate::followOwed(const OwedReading &reading)
{
    // The blocks judge the list that includes today, the tray and the caller the one cut to the
    // prompt time. At 18:00 with a prompt at 21:00, today's missing entry holds back a logout but
    // is not yet shown as owed.
    m_sessionEndBlocks.follow(quitVerdict(true, &reading) == QuitVerdict::owed);
    const QList<OwedEntry> owed = owedByPromptTime(reading.owedIncludingToday, reading.config, reading.now);
    showOwedInTray(reading.config, owed);
    scheduleOwedTurn(reading);
    return owed;
}

// What is owed changes at the prompt time and as the day turns, whether or not anything else
// happens then, and the watchdog sleeps while nothing is shown.
void AppDelegate::scheduleOwedTurn(const OwedReading &reading)
{
    const QDate day = logicalDayStart(reading.now);
    const QDateTime dayTurn(day.addDays(1), QTime(dayBoundaryHour, 0));
    const int promptHour = reading.config.promptHour;
    // A prompt hour before the day boundary belongs to the following calendar date. If the day
    // turned at 4:00, a prompt at 1:00 for Monday's entry would come on Tuesday at 1:00.
    const QDate promptDay = promptHour < dayBoundaryHour ? day.addDays(1) : day;
    const QDateTime promptTime(promptDay, QTime(promptHour, reading.config.promptMinute));
    // The nearer of the two changes is next. With a day turn at 4:00 and a prompt at 21:00, the
    // timer set at 18:00 waits three hours; set at 21:00 sharp, it waits seven, because the prompt
    // time is no longer ahead.
    const QDateTime next = promptTime > reading.now ? std::min(promptTime, dayTurn) : dayTurn;
    // QTimer takes its interval as an int and none below zero, so a moment already past becomes 0
    // and fires at once. A full day is 86,400,000 ms, far below the upper limit.
    m_owedTurn.start(int(std::clamp<qint64>(reading.now.msecsTo(next), 0, std::numeric_limits<int>::max())));
}

// Reads no more than the verdict needs: an ordinary quit never touches the configuration. A
// caller that has just read the files for the same moment passes what it read.
AppDelegate::QuitVerdict AppDelegate::quitVerdict(bool sessionEnding, const OwedReading *reading) const
{
    const QDateTime now = reading ? reading->now : m_clock();
    // An update outranks the rest, so that even an owed entry does not hold up the end of the
    // session while one is being installed.
    if (isUpdating(now))
        return QuitVerdict::updating;
    if (!sessionEnding)
        return QuitVerdict::ordinaryQuit;
    if (killSwitchOn())
        return QuitVerdict::paused;
    const AppConfig config = reading ? reading->config : loadConfig();
    if (!config.interruptLogout)
        return QuitVerdict::interruptionDisabled;
    // The end of the session waits for today's entry even before the prompt time.
    const bool owed =
        reading ? !reading->owedIncludingToday.isEmpty() : !currentOwed(config, true, now).isEmpty();
    return owed ? QuitVerdict::owed : QuitVerdict::nothingOwed;
}

void AppDelegate::applicationWillTerminate()
{
    flushDrafts(false);
}

void AppDelegate::installActions()
{
    m_model.setOnSubmit(weakly(this, &AppDelegate::submit));
    m_model.setOnDismiss(weakly(this, &AppDelegate::dismissPrompt));
    m_model.setOnSettings(weakly(this, &AppDelegate::openSettings));
    m_model.setOnTextChanged(weakly(this, &AppDelegate::noteTextChanged));
    m_settingsModel.setOnCheckUpdates(weakly(this, &AppDelegate::checkForUpdates));
    m_settingsModel.setOnUninstall(weakly(this, &AppDelegate::confirmUninstall));
    // Queued: the settings announce a change before they save it.
    connect(&m_settingsModel, &SettingsModel::configChanged, this, &AppDelegate::updateSessionBlocking,
            Qt::QueuedConnection);
    connect(&m_settingsModel, &SettingsModel::pausedChanged, this, &AppDelegate::updateSessionBlocking,
            Qt::QueuedConnection);
}

void AppDelegate::openSettingsIfSomeLogHasNoFolder()
{
    const AppConfig config = loadConfig();
    if (std::any_of(config.logs.cbegin(), config.logs.cend(),
                    [](const LogConfig &log) { return !log.hasFolder(); }))
        openSettings();
}

void AppDelegate::startWatchdog()
{
    connect(&m_watchdog, &QTimer::timeout, this, &AppDelegate::watchdogTick);
    updateWatchdog();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        liftOtherWindows();
        // A window of the application came up: an alert, the About box.
        updateWatchdog();
    });
    // The user may have changed the startup entry or the pause marker elsewhere.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_settingsModel.refreshStatus();
    });
}

// Asleep while the application shows nothing: the blocks and the tray follow events then.
void AppDelegate::updateWatchdog()
{
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    const bool someWindowShown = std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) {
        const bool ordinary = window->type() == Qt::Window || window->type() == Qt::Dialog;
        // An icon embedded in a tray is a window the window manager leaves alone.
        return ordinary && window->isVisible() && !(window->flags() & Qt::BypassWindowManagerHint);
    });
    // An active prompt keeps the watchdog awake even when its panel cannot be seen, as bringing it
    // back is the watchdog's work. A timer already running is left alone: starting it again would
    // put off its next tick at every change of focus.
    if (!m_promptActive && !someWindowShown)
        m_watchdog.stop();
    else if (!m_watchdog.isActive())
        m_watchdog.start();
}

void AppDelegate::showPrompt()
{
    // The tabs are rebuilt before the panel comes up, so that it opens on the present state. A
    // call while the prompt is already up reuses the panel and brings it forward again.
    const bool owed = owesAny(refreshTabs(true));
    m_promptActive = true;
    if (!m_panel)
        createPanel();
    m_model.setCanDismiss(!owed);
    m_panel->orderFront();
    // The panel has just come to the front and may cover open settings; this puts them above it
    // again.
    applySettingsLevel();
    updateWatchdog();
    // The user may be typing elsewhere, or in the settings or an alert in front of the panel.
    m_keyboard.start(m_panel.get(), [this] { return !ownWindowInFront(); });
}

void AppDelegate::createPanel()
{
    const QPalette palette = QApplication::palette();
    auto *view =
        new PromptView(&m_model, m_clock, palette.color(QPalette::Base), palette.color(QPalette::Window));
    m_panel = std::make_unique<PromptPanel>(view, m_stacking);
    const QPointer self(this);
    // This looks at what is owed at the moment of asking, whereas the model's flag is only as
    // fresh as the last refresh. Without a controller the answer is no.
    m_panel->setCanDismiss([self] { return self && !self->owedNow(); });
    m_panel->setOnDismiss([self] {
        if (self)
            self->dismissPrompt();
    });
    m_panel->restoreFrame();
}

void AppDelegate::hidePrompt()
{
    // Must come before the tabs are emptied: flushDrafts() takes the text from the model's tabs,
    // skips a log that has none and then forgets that it was changed.
    flushDrafts(false);
    m_promptActive = false;
    m_keyboard.stop();
    m_model.setTabs({});
    m_model.setSelectedID(QString());
    m_model.setStatus(QString());
    if (m_panel)
        m_panel->orderOut();
    // With the panel gone, the settings window no longer has to be kept above other windows, so
    // this comes after orderOut().
    applySettingsLevel();
    updateWatchdog();
}

void AppDelegate::dismissPrompt()
{
    if (owedNow())
        QApplication::beep();
    else
        hidePrompt();
}

// Today's entry counts here only from its prompt time on. Before that the prompt can be dismissed
// although the end of the session would still be held back.
bool AppDelegate::owedNow() const
{
    if (killSwitchOn())
        return false;
    const QDateTime now = m_clock();
    return !currentOwed(false, now).isEmpty();
}

// The kill switch lets the prompt go whatever is owed.
bool AppDelegate::owesAny(const QList<OwedEntry> &owed)
{
    return !owed.isEmpty() && !killSwitchOn();
}

QList<OwedEntry> AppDelegate::refreshTabs(bool onShow)
{
    // Typed text has to be on disk before the loop below decides whether a tab may be replaced,
    // since that decision asks draftExists().
    flushDrafts(false);
    const QDateTime now = m_clock();
    // After the drafts are saved: a finished submit removes only a draft that still holds its text.
    const PendingFinish finished = finishPendingEntry(now);
    const AppConfig config = loadConfig();
    const OwedReading reading{now, config, currentOwed(config, true, now)};
    const QList<OwedEntry> owed = followOwed(reading);
    const QList<PromptTab> shown = m_model.tabs();
    QList<PromptTab> current = shown;
    // That text is in the day's file now: its tab starts afresh.
    if (finished.draftRemoved) {
        current.removeIf([&entry = *finished.finished](const PromptTab &tab) {
            return tab.logID == entry.logID && tab.day == entry.day;
        });
    }
    QList<PromptTab> tabs;
    m_draftNotice.clear();
    for (const LogConfig &log : config.logs) {
        // A log without a folder gets no tab, even when it owes an entry; the settings are opened
        // at launch to point the user to it.
        if (!log.hasFolder())
            continue;
        const QString day = tabDay(log, owed, now);
        const std::optional<PromptTab> existing = tabOf(current, log.id);
        // Take text typed for Monday and saved in the folder. On Tuesday tabDay() still answers
        // Monday because of that draft, so nothing has passed. On Wednesday the day has passed and
        // the tab moves on, with a notice. Had the text reached only the Desktop, no folder draft
        // would be found and Monday's tab would stay.
        const bool dayPassed = existing && existing->day != day;
        const bool written = dayPassed && !PromptModel::isPristine(*existing);
        // A tab whose day has passed stays while its text is held by no folder draft of that day.
        const bool keep = existing && (!dayPassed || (written && !draftExists(log, existing->day)));
        // Moving on leaves the text in that draft, where no tab shows it: say where it is.
        if (!keep && written && m_draftNotice.isEmpty())
            m_draftNotice = keptDraftNotice(existing->day, *draftPath(log, existing->day));
        PromptTab tab = keep ? *existing : makeTab(log, day);
        if (onShow && m_draftNotice.isEmpty())
            m_draftNotice = olderDraftsNotice(log, tab.day);
        // A kept tab holds on to its day and its text, while its name, template and flags follow
        // the configuration and files just read.
        tab.logName = log.name;
        tab.templateText = log.templateText;
        // Compared by day as well: a tab kept from an earlier day is owed only if that very day
        // is.
        tab.owed = owed.contains(OwedEntry{tab.day, log.id});
        tab.folderMissing = !folderIsDirectory(log);
        tabs.append(tab);
    }
    // A tick that finds nothing new leaves the model untouched.
    if (tabs != shown)
        m_model.setTabs(tabs);
    chooseSelection(tabs, onShow);
    if (!m_draftNotice.isEmpty())
        m_model.showStatus(m_draftNotice, false);
    return owed;
}

void AppDelegate::showOwedInTray(const AppConfig &config, const QList<OwedEntry> &owed)
{
    if (!m_menu)
        return;
    QStringList names;
    if (owesAny(owed)) {
        // Goes through the logs rather than the entries, so that a log owing two days is named
        // once. With the kill switch on the list stays empty, and the tray is told so.
        for (const LogConfig &log : config.logs) {
            const bool logOwed = std::any_of(
                owed.cbegin(), owed.cend(), [&log](const OwedEntry &entry) { return entry.logID == log.id; });
            if (logOwed)
                names.append(log.name.isEmpty() ? tr("Untitled") : log.name);
        }
    }
    m_menu->showOwed(names);
}

// Looked for only when the prompt comes up, as it lists the folders.
QString AppDelegate::olderDraftsNotice(const LogConfig &log, const QString &day) const
{
    const QList<DraftFile> older = draftsBefore(log, day);
    if (older.isEmpty())
        return QString();
    const QString notice = keptDraftNotice(older.first().day, older.first().path);
    // Three older drafts give the notice of the first one followed by the number 2.
    if (older.size() > 1)
        //: %1 is the notice of the first kept draft, %n the number of other drafts.
        return tr("%1 (and %n more)", "", int(older.size() - 1)).arg(notice);
    return notice;
}

void AppDelegate::chooseSelection(const QList<PromptTab> &tabs, bool onShow)
{
    const std::optional<PromptTab> previous = tabOf(tabs, m_model.selectedID());
    QString chosen;
    // When the prompt comes up, a selected tab with typed text stays, and an untouched one gives
    // way to the first owed tab. On a later refresh the selection stays as long as its tab exists.
    // With A selected and untouched and B owed, showing the prompt selects B, while a watchdog
    // tick leaves A.
    if (onShow && previous && !PromptModel::isPristine(*previous))
        chosen = previous->logID;
    else if (!onShow && previous)
        chosen = previous->logID;
    else if (const QString owed = firstOwed(tabs); !owed.isEmpty())
        chosen = owed;
    else if (previous)
        chosen = previous->logID;
    else
        chosen = firstTab(tabs);
    if (chosen != m_model.selectedID())
        m_model.setSelectedID(chosen);
}

QString AppDelegate::tabDay(const LogConfig &log, const QList<OwedEntry> &owed, const QDateTime &now) const
{
    // Looks back one day and puts yesterday first: today's tab comes once yesterday's entry is no
    // longer owed and no draft of it is left. Drafts older than that are pointed out by
    // olderDraftsNotice().
    const QDate start = logicalDayStart(now);
    const QString today = dayKey(start);
    const QString yesterday = dayKey(start.addDays(-1));
    // An unfinished draft of yesterday keeps yesterday's tab, owed or not.
    if (owed.contains(OwedEntry{yesterday, log.id}) || draftExists(log, yesterday))
        return yesterday;
    return today;
}

PromptTab AppDelegate::makeTab(const LogConfig &log, const QString &day)
{
    PromptTab tab;
    tab.logID = log.id;
    tab.logName = log.name;
    tab.day = day;
    tab.templateText = log.templateText;
    tab.text = log.templateText;
    // A draft of nothing but white space counts as none, so the tab falls back to the Desktop
    // draft or, failing that, to the template. A written draft in the folder wins over one on the
    // Desktop.
    const auto written = [](const std::optional<QString> &draft) {
        return draft && !draft->trimmed().isEmpty();
    };
    if (const std::optional<QString> draft = readDraft(log, day); written(draft)) {
        tab.text = *draft;
    } else if (const std::optional<QString> desktopDraft = readDesktopDraft(log, day);
               written(desktopDraft)) {
        // Saved there while the folder was unusable; the user should know where it came from.
        tab.text = *desktopDraft;
        // Remembered, so that forgetDesktopDraft() can remove the file once the text is submitted
        // or cleared. A Desktop draft whose key was never noted is left in place.
        m_desktopDraftsInTabs.insert(draftKey(log.id, day));
        m_draftNotice =
            tr("Draft restored from your Desktop: %1").arg(QFileInfo(desktopDraftPath(log, day)).fileName());
    }
    return tab;
}

// The tab's text is written or dropped: a Desktop draft it came from, or that holds it, goes too.
void AppDelegate::forgetDesktopDraft(const LogConfig &log, const QString &day)
{
    if (m_desktopDraftsInTabs.remove(draftKey(log.id, day)))
        removeDesktopDraft(log, day);
}

void AppDelegate::submit()
{
    // A submit left pending is finished first, as a refresh does, so that a tab still showing
    // its text starts afresh instead of offering it to be written again.
    if (loadPendingEntry())
        refreshTabs(false);
    const std::optional<PromptTab> tab = m_model.selectedTab();
    // A tab that holds no more than its untouched starting text is not submitted.
    if (!tab || PromptModel::isPristine(*tab))
        return;
    // The configuration is read again, because the log may have been removed in the settings since
    // its tab was made.
    const std::optional<LogConfig> log = logWithID(loadConfig(), tab->logID);
    if (!log) {
        m_model.showStatus(tr("This log no longer exists."), true);
        return;
    }
    const QDateTime now = m_clock();
    // The entry goes to the tab's day, which may be yesterday, while now tells when it was
    // written.
    const SubmitResult result = submitEntry(tab->text.trimmed(), tab->day, *log, now);
    // Returning here leaves the tab, its text and its draft as they were, so the user can try
    // again.
    if (result.outcome == SubmitResult::Outcome::notWritten) {
        m_model.showStatus(tr("Save failed: %1").arg(result.reason), true);
        return;
    }
    forgetDesktopDraft(*log, tab->day);
    m_dirty.remove(log->id);

    QList<PromptTab> remaining = m_model.tabs();
    // The tab is taken out so that refreshTabs() cannot keep it and builds a fresh one instead. If
    // the log owed both yesterday and today, and no draft of yesterday is left, the new tab is for
    // today.
    remaining.removeIf([&log](const PromptTab &other) { return other.logID == log->id; });
    m_model.setTabs(remaining);
    const QList<OwedEntry> stillOwed = refreshTabs(false);
    // A refresh would stay on the log just written, as its new tab has the same ID, so the next
    // owed tab is selected here.
    if (const QString owed = firstOwed(m_model.tabs()); !owed.isEmpty())
        m_model.setSelectedID(owed);

    const QString message = PromptModel::savedStatus(tab->day, now, log->name, result.wasCompleted);
    const bool owed = owesAny(stillOwed);
    // The refresh records it as soon as there is room, perhaps already.
    if (result.outcome == SubmitResult::Outcome::notRecorded &&
        !isCompleted(loadState(now), log->id, tab->day)) {
        m_model.setCanDismiss(!owed);
        //: %1 is the sentence saying what was saved, %2 why it is not recorded yet.
        m_model.showStatus(tr("%1, but couldn't record it: %2. Vellin will record it once it can.")
                               .arg(message, result.reason),
                           true);
        return;
    }
    // Even with nothing owed, the prompt stays open while another tab holds text or has no
    // completed entry for its day.
    if (settled(now) && !owed) {
        hidePrompt();
        return;
    }
    m_model.setCanDismiss(!owed);
    m_model.showStatus(message, false);
}

// With no tabs at all this is true, so a submit after which no log has a tab closes the prompt.
bool AppDelegate::settled(const QDateTime &now) const
{
    const AppState state = loadState(now);
    const QList<PromptTab> tabs = m_model.tabs();
    return std::all_of(tabs.cbegin(), tabs.cend(), [&state](const PromptTab &tab) {
        return isCompleted(state, tab.logID, tab.day) && PromptModel::isPristine(tab);
    });
}

void AppDelegate::noteTextChanged(const QString &logID)
{
    // Only the log is noted; the text is read from its tab when the draft is saved. Each change
    // starts the timer anew, so this save waits for a pause in the typing.
    m_dirty.insert(logID);
    m_draftTimer.start();
}

void AppDelegate::flushDrafts(bool report)
{
    m_draftTimer.stop();
    if (m_dirty.isEmpty())
        return;
    const AppConfig config = loadConfig();
    const QList<PromptTab> tabs = m_model.tabs();
    DraftSaveResult worst;
    for (const QString &id : std::as_const(m_dirty)) {
        const std::optional<PromptTab> tab = tabOf(tabs, id);
        const std::optional<LogConfig> log = logWithID(config, id);
        // A log removed from the configuration has no place for a draft, and without a tab there
        // is no text to save.
        if (!tab || !log)
            continue;
        // Text taken back to its starting state leaves no draft behind; otherwise the old wording
        // would return with the next tab made for that day.
        if (PromptModel::isPristine(*tab)) {
            removeDraft(*log, tab->day);
            forgetDesktopDraft(*log, tab->day);
            continue;
        }
        const DraftSaveResult result = saveDraft(tab->text, *log, tab->day);
        if (result.outcome == DraftSaveResult::Outcome::savedToDesktop)
            m_desktopDraftsInTabs.insert(draftKey(log->id, tab->day));
        // Relies on the order of the Outcome enumerators: the later one outweighs the earlier, so
        // that a single message can speak for all the logs saved here.
        if (result.outcome > worst.outcome)
            worst = result;
    }
    m_dirty.clear();
    if (!report)
        return;
    if (worst.outcome == DraftSaveResult::Outcome::savedToDesktop && !worst.folderFailure.isEmpty())
        m_model.showStatus(
            tr("Can't write to the folder: %1. Draft saved to your Desktop.").arg(worst.folderFailure), true);
    else if (worst.outcome == DraftSaveResult::Outcome::savedToDesktop)
        m_model.showStatus(tr("Folder not found. Draft saved to your Desktop."), true);
    else if (worst.outcome == DraftSaveResult::Outcome::failed)
        m_model.showStatus(tr("Draft couldn't be saved. Set a destination in Settings."), true);
}

void AppDelegate::watchdogTick()
{
    applySettingsLevel();
    liftOtherWindows();
    updateWatchdog();
    // Without a prompt the watchdog runs for another window, such as the settings, and there are
    // no tabs to refresh. Otherwise refreshTabs() below keeps the blocks and the tray up to date.
    if (!m_promptActive || !m_panel) {
        updateSessionBlocking();
        return;
    }
    const bool owed = owesAny(refreshTabs(false));
    m_model.setCanDismiss(!owed);
    // Once nothing is owed, the panel may stay behind other windows; only an owed entry brings it
    // back.
    if (!owed)
        return;
    bringPanelBack();
}

// Without the keyboard: the user may be typing elsewhere.
void AppDelegate::bringPanelBack()
{
    // A panel in plain sight is left where it is, so that a tick does not reorder the windows for
    // nothing.
    if (panelVisible() && m_panel->coverage(windowsAbovePanel()) == WindowStacking::Coverage::visible)
        return;
    m_panel->orderFront();
    // Raised within its level, it went over the application's own windows too.
    applySettingsLevel();
    liftOtherWindows();
}

// The application's own windows lie over the panel on purpose: the settings, alerts.
QList<QWindow *> AppDelegate::windowsAbovePanel() const
{
    QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    windows.removeIf([this](QWindow *window) { return window == panelWindow() || !window->isVisible(); });
    return windows;
}

void AppDelegate::liftOtherWindows()
{
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    // The settings window is left out because applySettingsLevel() places it relative to the
    // panel. The panel itself must not be lifted here, or it would cover the alerts meant to lie
    // above it.
    for (QWindow *window : windows) {
        const bool ordinary = window->type() == Qt::Window || window->type() == Qt::Dialog;
        if (!ordinary || !window->isVisible() || window == panelWindow() || window == settingsWindowHandle())
            continue;
        m_stacking.setKeepAbove(window, true);
        m_stacking.raise(window);
    }
}

void AppDelegate::applySettingsLevel()
{
    QWindow *settings = settingsWindowHandle();
    if (!settings || !settings->isVisible())
        return;
    // Kept above other windows only while the panel is visible; without it the settings behave
    // like an ordinary window.
    const bool abovePanel = panelVisible();
    m_stacking.setKeepAbove(settings, abovePanel);
    if (abovePanel)
        m_stacking.raiseAbove(settings, panelWindow());
}

void AppDelegate::openSettings()
{
    if (!m_settingsWindow) {
        m_settingsWindow = std::make_unique<SettingsView>(&m_settingsModel);
        if (m_menu)
            m_menu->addShortcutsTo(m_settingsWindow.get());
    }
    m_settingsModel.reload();
    // windowHandle() is null until the native window exists, which show() brings about, so the
    // stacking calls come after it.
    m_settingsWindow->show();
    updateWatchdog();
    applySettingsLevel();
    m_stacking.activate(settingsWindowHandle());
}

void AppDelegate::checkForUpdates()
{
    scheduleUpdateCheckLifts();
    if (m_processes.openAddress(QUrl(updatesPage)))
        return;
    Alert::show(
        QMessageBox::Information, tr("Vellin is updated by your system"),
        tr("Vellin comes from your system's package manager, which installs its updates together with "
           "the rest of your software. Use your desktop's software updater to check for a newer version."),
        {tr("OK")});
}

void AppDelegate::scheduleUpdateCheckLifts()
{
    const QPointer self(this);
    // The lifts are spread over multiples of the spacing: with three lifts two seconds apart they
    // would come after 2, 4 and 6 seconds. A window that another program opens in the meantime is
    // thus answered more than once.
    for (int lift = 1; lift <= updateCheckLifts; ++lift) {
        QTimer::singleShot(updateCheckLiftSpacing * lift, this, [self] {
            if (self)
                self->liftOtherWindows();
        });
    }
}

void AppDelegate::showAbout()
{
    // One About window, kept and brought forward again, as the settings window is.
    if (!m_aboutBox)
        m_aboutBox = std::make_unique<AboutBox>(AppMenu::appIcon(), BuildFacts::version.toString(),
                                                HelperControl::buildNumber());
    m_aboutBox->show();
    updateWatchdog();
    m_aboutBox->raise();
    m_aboutBox->activateWindow();
}

void AppDelegate::refreshHelperRegistration()
{
    // A helper that is off, or that the desktop has switched off, is not turned on by a new build.
    if (HelperControl::currentState() != HelperControl::State::on)
        return;
    const QString build = HelperControl::buildNumber();
    if (Identifiers::preferences().value(Identifiers::agentRegisteredBuildKey).toString() == build)
        return;
    // Turning on is tried only after turning off has worked, and failure then holds the result of
    // whichever step came last.
    std::optional<QString> failure = HelperControl::turnOff();
    if (!failure) {
        // The one deliberate block: the desktop lets go of the old agent before the new entry.
        QThread::sleep(1);
        failure = HelperControl::turnOn();
    }
    if (failure) {
        EventLog::append(u"[app] helper registration refresh failed: "_s + *failure);
        return;
    }
    EventLog::append(u"[app] helper registration refreshed for build "_s + build);
}

void AppDelegate::offerHelperOnFirstRun()
{
    if (Identifiers::preferences().value(Identifiers::helperPromptShownKey).toBool())
        return;
    // Noted before the question is asked, so that it is not put again if the program ends while
    // the alert is open.
    Identifiers::preferences().setValue(Identifiers::helperPromptShownKey, true);
    if (HelperControl::currentState() != HelperControl::State::off)
        return;
    const int choice =
        Alert::show(QMessageBox::Information, tr("Vellin needs to run in the background"),
                    tr("This lets Vellin open when your entry is due, and reopen if you quit it "
                       "early. It never uses the network. You can pause it any time in Settings."),
                    {tr("Turn On"), tr("Not Now")});
    // Closing the alert gives the index of the last button, 1, and so counts as "Not Now".
    if (choice != 0)
        return;
    if (const std::optional<QString> error = HelperControl::turnOn()) {
        Alert::show(QMessageBox::Warning, tr("Couldn't turn on the helper"),
                    tr("%1\n\nYou can try again in Vellin Settings.").arg(*error), {tr("OK")});
        return;
    }
    // Turning on can succeed and still leave the helper switched off by the desktop, which only
    // the user can change there.
    if (HelperControl::currentState() != HelperControl::State::needsApproval)
        return;
    const int next =
        Alert::show(QMessageBox::Information, tr("One more step"),
                    tr("Your desktop has switched off Vellin's background helper. Turn it on again in "
                       "your desktop's startup applications settings."),
                    {tr("Open Startup Settings"), tr("Later")});
    if (next == 0)
        HelperControl::openLoginItemsSettings();
}

void AppDelegate::confirmUninstall()
{
    const int choice =
        Alert::show(QMessageBox::Information, tr("Prepare Vellin for uninstalling?"),
                    tr("Vellin will quit and show its program file. Remove it with your package manager, or "
                       "delete it there. Your log files are never touched."),
                    {tr("Quit and Show Program File"), tr("Cancel")});
    if (choice == 0)
        prepareUninstall();
}

void AppDelegate::prepareUninstall()
{
    flushDrafts(false);
    if (helperRegistered()) {
        const std::optional<QString> error = HelperControl::turnOff();
        // A failure that still left the entry gone is as good as success.
        if (error && helperRegistered()) {
            Alert::show(QMessageBox::Warning, tr("Couldn't turn off the helper"),
                        tr("%1\n\nRemove Vellin from your desktop's startup applications, then try again.")
                            .arg(*error),
                        {tr("OK")});
            // Stops before the agents are told to quit, so the application goes on running and the
            // user can try again.
            return;
        }
    }
    // The agents go before the application does: one still running would see it end and, with an
    // entry owed, launch it again.
    HelperControl::quitRunningAgents();
    m_processes.revealFile(Processes::applicationPath());
    quit();
}

bool AppDelegate::panelVisible() const
{
    return m_panel && m_panel->isVisible();
}

bool AppDelegate::ownWindowInFront() const
{
    // Being visible is enough; the actual stacking order is not looked at. While this holds, the
    // condition given to m_keyboard in showPrompt() is false.
    if (m_settingsWindow && m_settingsWindow->isVisible())
        return true;
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) {
        return window->isVisible() && window->type() == Qt::Dialog;
    });
}

QWindow *AppDelegate::panelWindow() const
{
    return m_panel ? m_panel->windowHandle() : nullptr;
}

// Null until the settings have first been opened, in which case applySettingsLevel() has nothing
// to do.
QWindow *AppDelegate::settingsWindowHandle() const
{
    return m_settingsWindow ? m_settingsWindow->windowHandle() : nullptr;
}
