/*
 * Runs the settings window against the real autostart entry: a test arranges files, builds model
 * and view, uses the visible buttons, then compares helper state, message and disk. Files go into
 * place before makeView(), since the first state compared is the one found while model and view
 * are built. A change made on disk later shows after model->refreshStatus(). One login item is
 * installed for the whole run, while environment, model and view are rebuilt per test.
 */
#include "HelperControl.h"
#include "Identifiers.h"
#include "LinuxPlatform.h"
#include "SettingsModel.h"
#include "SettingsView.h"
#include "SettingsViewState.h"
#include "TestEnvironment.h"
#include "WidgetLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace WidgetLookup;

namespace {

// The reason stands between these two pieces and varies with the system, so tests compare the ends
// and ask for a non-empty middle.
const QString turnOnFailure = u"Couldn't turn the helper on ("_s;
const QString turnOnAdvice = u"). If this keeps happening, log out and back in, then try again."_s;

QString agentPath()
{
    // With the test binary in /p/bin this gives /p/bin/../libexec/vellin-agent, the agent of the
    // same prefix.
    return QCoreApplication::applicationDirPath() + u"/../libexec/vellin-agent"_s;
}

QString autostartFolder()
{
    // Read at each call, so it follows the variable from test to test. If it were unset the result
    // would be "/autostart" at the root.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + u"/autostart"_s;
}

QString autostartEntry()
{
    return autostartFolder() + u'/' + Identifiers::autostartFileName;
}

// Clicks the button with this text, which the user must be able to see.
void clickShown(QWidget *root, const QString &text)
{
    // A failed check returns from this helper alone; the test is marked failed but its next
    // statement still runs.
    QAbstractButton *target = button(root, text);
    QVERIFY2(showing(target), qPrintable(text));
    target->click();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Replaces earlier content and does not create the parent folder. The destructor closes the
    // file, so the bytes are out before the caller builds a model.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Drives the helper status of the settings through the real HelperControl on a
// temporary XDG_CONFIG_HOME. Runs from a prefix whose agent is a stub (see
// run-with-stub-agent), so nothing real is started or opened.
class TestSettingsHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void turnOnRegistersTheAgent();
    void failedTurnOnShowsTheRedLineUntilASuccess();
    void missingAgentShowsNoButton();
    void approvalOpensTheStartupSettings();

private:
    void makeView();

    // Installed by reference in initTestCase(), so it has to live as long as the test object.
    std::unique_ptr<LoginItem> loginItem = LinuxPlatform::loginItem();
    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<SettingsModel> model;
    std::unique_ptr<SettingsView> view;
};

void TestSettingsHelper::initTestCase()
{
    HelperControl::install(*loginItem);
    // A failure here makes Qt Test skip the test functions, so none runs against a prefix without
    // an agent.
    QVERIFY2(QFileInfo(agentPath()).isExecutable(), "run this test through run-with-stub-agent");
    QVERIFY(!qEnvironmentVariable("VELLIN_TEST_OPENED").isEmpty());
}

void TestSettingsHelper::init()
{
    environment = std::make_unique<TestEnvironment>();
    // A path recorded by an earlier test would satisfy the wait in
    // approvalOpensTheStartupSettings() at once.
    QFile::remove(qEnvironmentVariable("VELLIN_TEST_OPENED"));
}

void TestSettingsHelper::cleanup()
{
    // The view holds a raw pointer to the model, so it goes first.
    view.reset();
    model.reset();
    environment.reset();
}

void TestSettingsHelper::makeView()
{
    model = std::make_unique<SettingsModel>();
    view = std::make_unique<SettingsView>(model.get());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

void TestSettingsHelper::turnOnRegistersTheAgent()
{
    makeView();
    QCOMPARE(model->helper(), HelperControl::State::off);
    QVERIFY(
        showing(label(view.get(), u"Background reminders are off. Prompts and relaunching won't work."_s)));

    clickShown(view.get(), u"Turn On"_s);
    QCOMPARE(model->helper(), HelperControl::State::on);
    // The state could change in memory alone; the entry file proves that something was registered.
    QVERIFY(QFileInfo(autostartEntry()).isFile());
    QCOMPARE(view->viewState()->helperMessage(), QString());
    QVERIFY(!showing(button(view.get(), u"Turn On"_s)));
    QVERIFY(
        !showing(label(view.get(), u"Background reminders are off. Prompts and relaunching won't work."_s)));
}

void TestSettingsHelper::failedTurnOnShowsTheRedLineUntilASuccess()
{
    // A file where the autostart folder belongs makes registering fail, also for root.
    QVERIFY(writeFile(autostartFolder(), "in the way"));
    makeView();
    clickShown(view.get(), u"Turn On"_s);
    // Kept because the view state's message is empty after the retry, and the old text is needed
    // to look for the red line.
    const QString message = view->viewState()->helperMessage();
    QVERIFY2(message.startsWith(turnOnFailure) && message.endsWith(turnOnAdvice), qPrintable(message));
    QVERIFY(message.size() > turnOnFailure.size() + turnOnAdvice.size());
    QCOMPARE(model->helper(), HelperControl::State::off);
    QVERIFY(showing(label(view.get(), message)));
    QVERIFY(showing(button(view.get(), u"Turn On"_s)));

    // Registering now has to create the folder itself.
    QVERIFY(QFile::remove(autostartFolder()));
    clickShown(view.get(), u"Turn On"_s);
    QCOMPARE(view->viewState()->helperMessage(), QString());
    QCOMPARE(model->helper(), HelperControl::State::on);
    QVERIFY(!showing(label(view.get(), message)));
}

void TestSettingsHelper::missingAgentShowsNoButton()
{
    const QString parked = agentPath() + u".parked"_s;
    QVERIFY(QFile::rename(agentPath(), parked));
    makeView();
    // Results are collected before the agent is moved back. A failing QVERIFY returns at once and
    // would leave the agent parked for later tests.
    const bool missing = model->helper() == HelperControl::State::missing;
    const bool shown =
        showing(label(view.get(), u"Background component missing. Please reinstall Vellin."_s));
    const bool noButton = !showing(button(view.get(), u"Turn On"_s)) &&
                          !showing(button(view.get(), u"Open Startup Settings…"_s));
    QVERIFY(QFile::rename(parked, agentPath()));
    QVERIFY(missing);
    QVERIFY(shown);
    QVERIFY(noButton);

    // Coming back to the application notices the reinstalled agent.
    model->refreshStatus();
    QCOMPARE(model->helper(), HelperControl::State::off);
}

void TestSettingsHelper::approvalOpensTheStartupSettings()
{
    QVERIFY(QDir().mkpath(autostartFolder()));
    // The entry exists but carries enabled=false, which reads as needsApproval and not as off.
    QVERIFY(writeFile(autostartEntry(), "[Desktop Entry]\nType=Application\nName=Vellin background helper\n"
                                        "Exec=true\nX-GNOME-Autostart-enabled=false\n"));
    makeView();
    QCOMPARE(model->helper(), HelperControl::State::needsApproval);
    QVERIFY(showing(label(view.get(), u"Your desktop has switched off background reminders."_s)));

    clickShown(view.get(), u"Open Startup Settings…"_s);
    QFile opened(qEnvironmentVariable("VELLIN_TEST_OPENED"));
    // The file may exist before its content is written, hence the size check.
    QTRY_VERIFY_WITH_TIMEOUT(opened.exists() && opened.size() > 0, 15000);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(opened.readAll()).trimmed(), autostartFolder());

    // The user switches it on again elsewhere; returning to the application shows it.
    QVERIFY(QFile::remove(autostartEntry()));
    model->refreshStatus();
    // A removed entry reads as off, the state that offers Turn On.
    QCOMPARE(model->helper(), HelperControl::State::off);
}

QTEST_MAIN(TestSettingsHelper)
#include "tst_settingshelper.moc"
