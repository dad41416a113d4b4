#include "PromptModel.h"

#include "LogicalDay.h"

using namespace Qt::StringLiterals;

PromptModel::PromptModel(StatusDelays statusDelays, QObject *parent) : QObject(parent), delays(statusDelays)
{
}

void PromptModel::setTabs(const QList<PromptTab> &tabs)
{
    tabList = tabs;
    Q_EMIT tabsChanged();
}

void PromptModel::setSelectedID(const QString &id)
{
    selection = id;
    Q_EMIT selectedIDChanged();
}

void PromptModel::setStatus(const QString &status)
{
    statusText = status;
    Q_EMIT statusChanged();
}

void PromptModel::setCanDismiss(bool canDismiss)
{
    dismissible = canDismiss;
    Q_EMIT canDismissChanged();
}

void PromptModel::setStatusVisible(bool visible)
{
    statusShown = visible;
    Q_EMIT statusVisibleChanged();
}

void PromptModel::setStatusIsWarning(bool warning)
{
    statusWarns = warning;
    Q_EMIT statusIsWarningChanged();
}

void PromptModel::setOnSubmit(std::function<void()> action)
{
    m_onSubmit = std::move(action);
}

void PromptModel::setOnDismiss(std::function<void()> action)
{
    m_onDismiss = std::move(action);
}

void PromptModel::setOnSettings(std::function<void()> action)
{
    m_onSettings = std::move(action);
}

void PromptModel::setOnTextChanged(std::function<void(const QString &)> action)
{
    m_onTextChanged = std::move(action);
}

void PromptModel::runSubmit()
{
    m_onSubmit();
}

void PromptModel::runDismiss()
{
    m_onDismiss();
}

void PromptModel::runSettings()
{
    m_onSettings();
}

qsizetype PromptModel::selectedIndex() const
{
    for (qsizetype index = 0; index < tabList.size(); ++index) {
        if (tabList.at(index).logID == selection)
            return index;
    }
    return -1;
}

std::optional<PromptTab> PromptModel::selectedTab() const
{
    const qsizetype index = selectedIndex();
    if (index < 0)
        return std::nullopt;
    return tabList.at(index);
}

QString PromptModel::selectionKey() const
{
    const std::optional<PromptTab> tab = selectedTab();
    return tab ? tab->logID + u'|' + tab->day : u"|"_s;
}

void PromptModel::selectTab(const PromptTab &tab)
{
    setSelectedID(tab.logID);
}

QString PromptModel::selectedText() const
{
    const std::optional<PromptTab> tab = selectedTab();
    return tab ? tab->text : QString();
}

void PromptModel::setSelectedText(const QString &text)
{
    const qsizetype index = selectedIndex();
    if (index < 0)
        return;
    tabList[index].text = text;
    Q_EMIT tabsChanged();
    m_onTextChanged(selection);
}

bool PromptModel::canSubmit() const
{
    const std::optional<PromptTab> tab = selectedTab();
    return tab && !isPristine(*tab) && !tab->folderMissing;
}

void PromptModel::showStatus(const QString &text, bool warning)
{
    cancelStatusTask();
    setStatus(text);
    setStatusIsWarning(warning);
    setStatusVisible(true);
    statusTask = startStatusTask();
}

void PromptModel::cancelStatusTask()
{
    if (!statusTask)
        return;
    statusTask->stop();
    statusTask->deleteLater();
    statusTask = nullptr;
}

QTimer *PromptModel::startStatusTask()
{
    auto *job = new QTimer(this);
    job->setSingleShot(true);
    // A coarse timer may fire early; the message must stay up the full time.
    job->setTimerType(Qt::PreciseTimer);
    connect(job, &QTimer::timeout, this, [this, job, faded = false]() mutable {
        if (!faded) {
            faded = true;
            setStatusVisible(false);
            job->start(delays.clear);
            return;
        }
        setStatus(QString());
        job->deleteLater();
    });
    job->start(delays.hide);
    return job;
}

namespace {

QString trimmedCanonical(const QString &text)
{
    return text.trimmed().normalized(QString::NormalizationForm_D);
}

} // namespace

bool PromptModel::isPristine(const PromptTab &tab)
{
    const QString text = trimmedCanonical(tab.text);
    return text.isEmpty() || text == trimmedCanonical(tab.templateText);
}

QString PromptModel::dayLabel(const QString &day, const QDateTime &now)
{
    const QDate today = logicalDayStart(now);
    if (day == dayKey(today))
        return u"Today"_s;
    if (day == dayKey(today.addDays(-1)))
        return u"Yesterday"_s;
    return shortDayText(day);
}

QString PromptModel::possessiveDayLabel(const QString &day, const QDateTime &now)
{
    const QString label = dayLabel(day, now);
    if (label == u"Today")
        return u"today's"_s;
    if (label == u"Yesterday")
        return u"yesterday's"_s;
    return label + u"'s"_s;
}
