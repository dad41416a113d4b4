#include "PromptModel.h"

#include "LogicalDay.h"

using namespace Qt::StringLiterals;

PromptModel::PromptModel(StatusDelays statusDelays, QObject *parent) : QObject(parent), m_delays(statusDelays)
{
}

void PromptModel::setTabs(const QList<PromptTab> &tabs)
{
    m_tabs = tabs;
    Q_EMIT tabsChanged();
}

void PromptModel::setSelectedID(const QString &id)
{
    m_selectedID = id;
    Q_EMIT selectedIDChanged();
}

void PromptModel::setStatus(const QString &status)
{
    m_status = status;
    Q_EMIT statusChanged();
}

void PromptModel::setCanDismiss(bool canDismiss)
{
    m_canDismiss = canDismiss;
    Q_EMIT canDismissChanged();
}

void PromptModel::setStatusVisible(bool visible)
{
    m_statusVisible = visible;
    Q_EMIT statusVisibleChanged();
}

void PromptModel::setStatusIsWarning(bool warning)
{
    m_statusIsWarning = warning;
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
    for (qsizetype index = 0; index < m_tabs.size(); ++index) {
        if (m_tabs.at(index).logID == m_selectedID)
            return index;
    }
    return -1;
}

std::optional<PromptTab> PromptModel::selectedTab() const
{
    const qsizetype index = selectedIndex();
    if (index < 0)
        return std::nullopt;
    return m_tabs.at(index);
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
    m_tabs[index].text = text;
    Q_EMIT tabsChanged();
    m_onTextChanged(m_selectedID);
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
    m_statusTask = startStatusTask();
}

void PromptModel::cancelStatusTask()
{
    if (!m_statusTask)
        return;
    m_statusTask->stop();
    m_statusTask->deleteLater();
    m_statusTask = nullptr;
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
            job->start(m_delays.clear);
            return;
        }
        setStatus(QString());
        job->deleteLater();
    });
    job->start(m_delays.hide);
    return job;
}

namespace {

// Text before this many code units is decomposed as one stretch.
constexpr qsizetype stretchLength = 256;

// No canonical reordering reaches back across a character whose full decomposition
// starts with a character of combining class 0.
bool startsAStretch(QChar character)
{
    if (character.unicode() < 0x80)
        return true;
    char32_t first = character.unicode();
    for (;;) {
        if (QChar::isSurrogate(first) || QChar::combiningClass(first) != 0)
            return false;
        if (QChar::decompositionTag(first) != QChar::Canonical)
            return true;
        first = QChar::decomposition(first).toUcs4().constFirst();
    }
}

// Canonical decomposition a stretch at a time: Qt's decomposes in place, moving the rest of
// the string for every character it splits, so one long accented text would cost the square
// of its length (a pasted megabyte took minutes).
QString decomposed(QStringView text)
{
    QString result;
    result.reserve(text.size() + text.size() / 4);
    qsizetype start = 0;
    for (qsizetype at = stretchLength; at < text.size(); ++at) {
        if (at - start >= stretchLength && startsAStretch(text.at(at))) {
            result += text.sliced(start, at - start).toString().normalized(QString::NormalizationForm_D);
            start = at;
        }
    }
    result += text.sliced(start).toString().normalized(QString::NormalizationForm_D);
    return result;
}

} // namespace

// Asked on every keystroke: a text much longer than its template is told apart without
// decomposing it.
bool PromptModel::isPristine(const PromptTab &tab)
{
    const QStringView text = QStringView(tab.text).trimmed();
    const QStringView templateText = QStringView(tab.templateText).trimmed();
    if (text.isEmpty() || text == templateText)
        return true;
    const QString canonicalTemplate = decomposed(templateText);
    // Decomposing never lowers the count of characters, and each takes at most two code units.
    if (text.size() > 2 * canonicalTemplate.size())
        return false;
    return decomposed(text) == canonicalTemplate;
}

QString PromptModel::dayLabel(const QString &day, const QDateTime &now)
{
    const QDate today = logicalDayStart(now);
    if (day == dayKey(today))
        return tr("Today");
    if (day == dayKey(today.addDays(-1)))
        return tr("Yesterday");
    return shortDayText(day);
}

// Whole sentences for each kind of day, so that a translation orders the day and the log its own way.
QString PromptModel::savedStatus(const QString &day, const QDateTime &now, const QString &logName,
                                 bool appended)
{
    const QDate today = logicalDayStart(now);
    if (day == dayKey(today))
        return (appended ? tr("Appended to today's %1") : tr("Saved today's to %1")).arg(logName);
    if (day == dayKey(today.addDays(-1)))
        return (appended ? tr("Appended to yesterday's %1") : tr("Saved yesterday's to %1")).arg(logName);
    //: %1 is a short date such as "Mon 3 Mar", %2 the log's name.
    return (appended ? tr("Appended to %1's %2") : tr("Saved %1's to %2")).arg(shortDayText(day), logName);
}
