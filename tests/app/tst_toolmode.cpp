/*
 * Calls the command-line tool's functions directly with argument lists and compares the text they
 * print, their return value and the calls they make on a fake login item. selected() is checked
 * for recognising the tool's options, run() for carrying them out, and asksForInformation() with
 * printInformation() for help and version. The rows share no state: each run builds its own login
 * item and output string.
 */
#include "BuildFacts.h"
#include "FakeLoginItem.h"
#include "HelperControl.h"
#include "ToolMode.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Makes the enum known to Qt's meta-type system, through which QTest columns and QFETCH pass their
// values. It has to stand outside the class and any function.
Q_DECLARE_METATYPE(LoginItem::State)

// The command-line tool in-process, its output captured, against a login item in memory.
class TestToolMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesTheToolOnlyForItsOptions_data();
    void choosesTheToolOnlyForItsOptions();
    void printsTheStatusAfterEachStep_data();
    void printsTheStatusAfterEachStep();
    void printsTheUsageOrTheVersion_data();
    void printsTheUsageOrTheVersion();
};

// An option counts only as a whole argument in its exact case, at any position. "--status=1" and
// "--Status" therefore don't select the tool, while "--unregister" between two unknown arguments
// does.
void TestToolMode::choosesTheToolOnlyForItsOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("tool");

    QTest::newRow("no arguments") << QStringList() << false;
    QTest::newRow("other arguments") << QStringList{u"-platform"_s, u"xcb"_s, u"--verbose"_s} << false;
    QTest::newRow("case differs") << QStringList{u"--Status"_s} << false;
    QTest::newRow("part of an argument") << QStringList{u"--status=1"_s} << false;
    QTest::newRow("status") << QStringList{u"--status"_s} << true;
    QTest::newRow("among others") << QStringList{u"x"_s, u"--unregister"_s, u"y"_s} << true;
    QTest::newRow("register") << QStringList{u"--register"_s} << true;
}

void TestToolMode::choosesTheToolOnlyForItsOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, tool);

    QCOMPARE(ToolMode::selected(arguments), tool);
}

// afterRegistering is the state the fake takes on when registering succeeds, so it has no effect
// in rows that never register. An empty registerFailure means success.
void TestToolMode::printsTheStatusAfterEachStep_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<LoginItem::State>("before");
    QTest::addColumn<LoginItem::State>("afterRegistering");
    QTest::addColumn<QString>("registerFailure");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("calls");

    using State = LoginItem::State;
    QTest::newRow("status off") << QStringList{u"--status"_s} << State::off << State::on << QString()
                                << u"status: off\n"_s << QStringList();
    QTest::newRow("status on") << QStringList{u"--status"_s} << State::on << State::on << QString()
                               << u"status: on\n"_s << QStringList();
    QTest::newRow("status missing") << QStringList{u"--status"_s} << State::missing << State::on << QString()
                                    << u"status: missing\n"_s << QStringList();
    // Asking for the status alone already opens the settings when approval is needed, as the
    // expected call shows.
    QTest::newRow("status needs approval")
        << QStringList{u"--status"_s} << State::needsApproval << State::on << QString()
        << u"status: needs approval\n"_s << QStringList{u"openSettings"_s};
    QTest::newRow("register") << QStringList{u"--register"_s} << State::off << State::on << QString()
                              << u"status: on\n"_s << QStringList{u"registerAgent"_s};
    QTest::newRow("register, desktop switched it off")
        << QStringList{u"--register"_s} << State::off << State::needsApproval << QString()
        << u"status: needs approval\n"_s << QStringList{u"registerAgent"_s, u"openSettings"_s};
    QTest::newRow("unregister") << QStringList{u"--unregister"_s} << State::on << State::on << QString()
                                << u"status: off\n"_s << QStringList{u"unregisterAgent"_s};
    // The calls come in a fixed order, whatever the order of the arguments. Registering turns off
    // into on, unregistering turns it back into off, and a single status line reports the end
    // state.
    QTest::newRow("both, in either order")
        << QStringList{u"--unregister"_s, u"--register"_s} << State::off << State::on << QString()
        << u"status: off\n"_s << QStringList{u"registerAgent"_s, u"unregisterAgent"_s};
    // The failure leaves the state at off and stops the unregistering, but the status is still
    // printed after the error line.
    QTest::newRow("register fails, unregister not tried")
        << QStringList{u"--register"_s, u"--unregister"_s, u"--status"_s} << State::off << State::on
        << u"Couldn't create the autostart folder /x"_s
        << u"error: Couldn't create the autostart folder /x\nstatus: off\n"_s
        << QStringList{u"registerAgent"_s};
}

void TestToolMode::printsTheStatusAfterEachStep()
{
    QFETCH(QStringList, arguments);
    QFETCH(LoginItem::State, before);
    QFETCH(LoginItem::State, afterRegistering);
    QFETCH(QString, registerFailure);
    QFETCH(QString, output);
    QFETCH(QStringList, calls);

    FakeLoginItem loginItem;
    loginItem.current = before;
    loginItem.afterRegistering = afterRegistering;
    if (!registerFailure.isEmpty())
        loginItem.registerFailure = registerFailure;
    QString printed;
    // A text stream over a string appends to it directly, so the output can be compared without a
    // flush.
    QTextStream out(&printed);

    // Zero is expected in every row, even where registering fails: that failure shows only in the
    // printed text.
    QCOMPARE(ToolMode::run(arguments, loginItem, out), 0);
    QCOMPARE(printed, output);
    QCOMPARE(loginItem.calls, calls);
}

// The expected column has three meanings: empty when the arguments don't ask for information,
// "usage" for the help text, and otherwise the exact output.
void TestToolMode::printsTheUsageOrTheVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // Built from the same values as the running build, so a new version number doesn't break the
    // test.
    const QString version =
        u"vellin %1 (build %2)\n"_s.arg(BuildFacts::version, HelperControl::buildNumber());
    QTest::newRow("no arguments") << QStringList() << QString();
    QTest::newRow("tool options") << QStringList{u"--status"_s, u"--register"_s} << QString();
    QTest::newRow("case differs") << QStringList{u"--Help"_s, u"--VERSION"_s} << QString();
    QTest::newRow("part of an argument") << QStringList{u"--help=1"_s, u"--versions"_s} << QString();
    QTest::newRow("short forms are not ours") << QStringList{u"-h"_s, u"-v"_s} << QString();
    QTest::newRow("help") << QStringList{u"--help"_s} << u"usage"_s;
    QTest::newRow("version") << QStringList{u"--version"_s} << version;
    // When both options are given, the first one decides, and unknown arguments before it are
    // skipped.
    QTest::newRow("help first") << QStringList{u"x"_s, u"--help"_s, u"--version"_s} << u"usage"_s;
    QTest::newRow("version first") << QStringList{u"--version"_s, u"--help"_s} << version;
    // Asking for help counts even when options of the tool come before it.
    QTest::newRow("before the tool's options")
        << QStringList{u"--register"_s, u"--unregister"_s, u"--help"_s} << u"usage"_s;
}

// "usage" stands for the help text, checked by its parts a reader relies on.
void TestToolMode::printsTheUsageOrTheVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    // Rows with nothing expected end after this check, so printInformation() is called only with
    // arguments that ask for something.
    QCOMPARE(ToolMode::asksForInformation(arguments), !expected.isEmpty());
    if (expected.isEmpty())
        return;
    QString printed;
    QTextStream out(&printed);
    QCOMPARE(ToolMode::printInformation(arguments, out), 0);
    if (expected != u"usage") {
        QCOMPARE(printed, expected);
    } else {
        QVERIFY(printed.startsWith(u"Usage: vellin [--register] [--unregister] [--status]\n"));
        // Each option needs its own line, indented by two spaces and followed by a space. The
        // mention in the first line, such as "[--status]", doesn't satisfy this, so an option
        // without a description is noticed and named in the failure.
        for (const QString &option :
             {u"--register"_s, u"--unregister"_s, u"--status"_s, u"--help"_s, u"--version"_s})
            QVERIFY2(printed.contains(u"\n  "_s + option + u' '), qPrintable(option));
        QVERIFY(printed.endsWith(u".\n"));
    }
}

// No display is needed, as everything runs inside this process without a GUI.
QTEST_GUILESS_MAIN(TestToolMode)
#include "tst_toolmode.moc"
