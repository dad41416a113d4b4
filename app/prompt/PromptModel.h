#pragma once

#include "PromptTab.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

// How long a status message stays up before it fades, and how long the fade
// lasts before the text is cleared.
struct StatusDelays
{
    std::chrono::milliseconds hide{5000};
    std::chrono::milliseconds clear{700};

    bool operator==(const StatusDelays &) const = default;
};

// The prompt's observable state, shared by the controller that fills it and
// the view that draws it. It never touches files and decides nothing about
// what is owed.
class PromptModel : public QObject
{
    Q_OBJECT

public:
    explicit PromptModel(StatusDelays statusDelays = {}, QObject *parent = nullptr);

    QList<PromptTab> tabs() const { return m_tabs; }
    void setTabs(const QList<PromptTab> &tabs);
    QString selectedID() const { return m_selectedID; }
    void setSelectedID(const QString &id);
    QString status() const { return m_status; }
    void setStatus(const QString &status);
    bool canDismiss() const { return m_canDismiss; }
    void setCanDismiss(bool canDismiss);
    bool statusVisible() const { return m_statusVisible; }
    void setStatusVisible(bool visible);
    bool statusIsWarning() const { return m_statusIsWarning; }
    void setStatusIsWarning(bool warning);

    std::optional<PromptTab> selectedTab() const;
    QString selectionKey() const;
    void selectTab(const PromptTab &tab);
    QString selectedText() const;
    void setSelectedText(const QString &text);
    bool canSubmit() const;
    void showStatus(const QString &text, bool warning);

    static bool isPristine(const PromptTab &tab);
    static QString dayLabel(const QString &day, const QDateTime &now);
    // What the status line says once an entry of that day is saved to the log.
    static QString savedStatus(const QString &day, const QDateTime &now, const QString &logName,
                               bool appended);

    // The actions the view fires; the controller installs its own, which do
    // nothing until then.
    void setOnSubmit(std::function<void()> action);
    void setOnDismiss(std::function<void()> action);
    void setOnSettings(std::function<void()> action);
    // Run after every change of the selected tab's text.
    void setOnTextChanged(std::function<void(const QString &logID)> action);
    void runSubmit();
    void runDismiss();
    void runSettings();

Q_SIGNALS:
    void tabsChanged();
    void selectedIDChanged();
    void statusChanged();
    void canDismissChanged();
    void statusVisibleChanged();
    void statusIsWarningChanged();

private:
    qsizetype selectedIndex() const;
    void cancelStatusTask();
    QTimer *startStatusTask();

    StatusDelays m_delays;
    QList<PromptTab> m_tabs;
    QString m_selectedID;
    QString m_status;
    bool m_canDismiss = false;
    bool m_statusVisible = true;
    bool m_statusIsWarning = false;
    // The pending hide-and-clear job; a child of the model, so it can never
    // outlive it.
    QPointer<QTimer> m_statusTask;
    std::function<void()> m_onSubmit = [] {};
    std::function<void()> m_onDismiss = [] {};
    std::function<void()> m_onSettings = [] {};
    std::function<void(const QString &logID)> m_onTextChanged = [](const QString &) {};
};
