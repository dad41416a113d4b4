// What a large text costs in the prompt: a paste until its draft is on disk, and a key
// press until the editor has repainted, with the real controller, model and view on the
// offscreen platform. Each case also reports the longest the event loop stood still.
// Sizes are the UTF-8 bytes of accented prose; choose some with --benchmark_filter.
#include "AppConfig.h"
#include "AppDelegate.h"
#include "Draft.h"
#include "FakeInputIdle.h"
#include "FakeLoginItem.h"
#include "FakeProcesses.h"
#include "FakeProgramBus.h"
#include "FakeSessionEnd.h"
#include "FakeWindowStacking.h"
#include "HelperControl.h"
#include "Identifiers.h"
#include "PromptPanel.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString accentedText(qsizetype bytes)
{
    const QString line = u"Ça déjà été réglé à l'hôtel où la naïve Zoë mangeait crème brûlée et pâté.\n"_s;
    const qsizetype lineBytes = line.toUtf8().size();
    return line.repeated(std::max<qsizetype>(1, bytes / lineBytes));
}

// Notes the longest time between two turns of the event loop while it lives.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start(1);
    }
    qint64 longestMilliseconds() { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// The controller with one log, its prompt up, on fakes for the desktop's services.
struct Prompt
{
    explicit Prompt(const QString &startingText = QString())
    {
        HelperControl::install(loginItem);
        Identifiers::preferences().setValue(Identifiers::helperPromptShownKey, true);
        Identifiers::preferences().setValue(Identifiers::agentRegisteredBuildKey,
                                            HelperControl::buildNumber());
        loginItem.current = LoginItem::State::on;
        AppConfig config;
        log = LogConfig{u"work"_s, u"Work"_s, environment.makeFolder(u"logs/work"_s),
                        true,      QString(), LogFormat::markdown};
        config.logs = {log};
        saveConfig(config);
        const QDateTime evening(QDate(2024, 3, 4), QTime(21, 30));
        if (!startingText.isEmpty())
            saveDraft(startingText, log, u"2024-03-04"_s);
        delegate = std::make_unique<AppDelegate>(bus, processes, stacking, idle, sessionEnd,
                                                 [evening] { return evening; });
        // The whole launch: it installs the actions and starts the 2-second check.
        delegate->applicationDidFinishLaunching();
        editor = delegate->panel()->findChild<QTextEdit *>();
        QApplication::processEvents();
        // As the user would: a click, so that no key is held back as typing meant elsewhere.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    }

    TestEnvironment environment;
    FakeLoginItem loginItem;
    FakeProgramBus bus;
    FakeProcesses processes;
    FakeWindowStacking stacking;
    FakeInputIdle idle;
    FakeSessionEnd sessionEnd;
    LogConfig log;
    std::unique_ptr<AppDelegate> delegate;
    QTextEdit *editor = nullptr;
};

// Ctrl+V of the text into an empty prompt, until its draft holds all of it. The draft is
// saved a second after the last edit by design; that second is part of the figure.
void pasteReachesTheDraftFile(benchmark::State &state)
{
    const QString text = accentedText(state.range(0));
    const qint64 draftBytes = text.toUtf8().size();
    qint64 stall = 0;
    for (auto _ : state) {
        Prompt prompt;
        QApplication::clipboard()->setText(text);
        const QString path = *draftPath(prompt.log, u"2024-03-04"_s);
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(prompt.editor, Qt::Key_V, Qt::ControlModifier);
        while (QFileInfo(path).size() != draftBytes && clock.elapsed() < 600'000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        stall = std::max(stall, meter.longestMilliseconds());
        if (QFileInfo(path).size() != draftBytes)
            state.SkipWithError("the draft never reached the disk");
    }
    state.counters["longest_stall_ms"] = double(stall);
    state.counters["bytes"] = double(draftBytes);
}
BENCHMARK(pasteReachesTheDraftFile)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One key press in the editor already holding the text, until the editor has repainted.
void keyPressToRepaint(benchmark::State &state)
{
    Prompt prompt(accentedText(state.range(0)));
    QWidget *viewport = prompt.editor->viewport();
    bool painted = false;
    struct PaintSpy : QObject
    {
        bool *painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                *painted = true;
            return false;
        }
    } spy;
    spy.painted = &painted;
    viewport->installEventFilter(&spy);
    for (auto _ : state) {
        painted = false;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(prompt.editor, Qt::Key_A);
        while (!painted && clock.elapsed() < 600'000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(keyPressToRepaint)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The prompt coming up with a large draft: the draft is read and loaded into a new editor.
void showPromptWithALargeDraft(benchmark::State &state)
{
    Prompt prompt(accentedText(state.range(0)));
    for (auto _ : state) {
        prompt.delegate->hidePrompt();
        QElapsedTimer clock;
        clock.start();
        prompt.delegate->showPrompt();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(showPromptWithALargeDraft)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The 2-second check while the user goes on typing into a large text: it saves the draft.
void watchdogTickSavingALargeDraft(benchmark::State &state)
{
    Prompt prompt(accentedText(state.range(0)));
    for (auto _ : state) {
        prompt.delegate->noteTextChanged(u"work"_s);
        prompt.delegate->watchdogTick();
    }
}
BENCHMARK(watchdogTickSavingALargeDraft)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// The 2-second check with nothing to save.
void watchdogTickWithALargeText(benchmark::State &state)
{
    Prompt prompt(accentedText(state.range(0)));
    for (auto _ : state)
        prompt.delegate->watchdogTick();
}
BENCHMARK(watchdogTickWithALargeText)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
