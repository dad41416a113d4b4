/*
 * Parses short literal desktop-entry texts and compares what comes out, then checks the Exec
 * values built from literal paths. Each data-driven test gets its rows from the function of the
 * same name ending in _data; the list and boolean rows hold just one value or line, which the test
 * puts under a [Desktop Entry] header itself. Texts are C++ literals, so two backslashes here are
 * one in the desktop entry.
 */
#include "AutostartEntry.h"
#include "DesktopEntryFile.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Reading the autostart entries that desktops and users write, and writing Exec values
// that start exactly the program they name.
class TestDesktopEntryFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOnlyTheDesktopEntryGroup();
    void rejectsTextWithoutTheGroup();
    void readsLists_data();
    void readsLists();
    void readsBooleans_data();
    void readsBooleans();
    void escapesRoundTrip();
    void quotesExecValues_data();
    void quotesExecValues();
};

void TestDesktopEntryFile::readsOnlyTheDesktopEntryGroup()
{
    // The first Name wins over the second and the spaces around its equals sign are dropped. Exec
    // must stay unknown because it stands in another group.
    const auto entry = DesktopEntryFile::parse(u"# comment\n"
                                               u"[Desktop Entry]\n"
                                               u"Name = First\n"
                                               u"Name=Second\n"
                                               u"Comment=a\\sb\\\\c\\nd\n"
                                               u"[Desktop Action quit]\n"
                                               u"Exec=other\n"_s);
    QVERIFY(entry);
    QCOMPARE(entry->string(u"Name"_s), u"First"_s);
    QCOMPARE(entry->string(u"Comment"_s), u"a b\\c\nd"_s);
    QVERIFY(!entry->contains(u"Exec"_s));
}

void TestDesktopEntryFile::rejectsTextWithoutTheGroup()
{
    // A key before any group and a key in the wrong group both leave nothing to return; a file
    // that cannot be read gives the same empty result.
    QVERIFY(!DesktopEntryFile::parse(u"Hidden=true\n"_s));
    QVERIFY(!DesktopEntryFile::parse(u"[Desktop Action x]\nHidden=true\n"_s));
    QVERIFY(!DesktopEntryFile::read(u"/nonexistent/x.desktop"_s));
}

void TestDesktopEntryFile::readsLists_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("trailing separator") << u"GNOME;KDE;"_s << QStringList{u"GNOME"_s, u"KDE"_s};
    QTest::newRow("no trailing separator") << u"GNOME;KDE"_s << QStringList{u"GNOME"_s, u"KDE"_s};
    // The entry holds a\;b;c; and the backslash keeps the first semicolon inside its item, so two
    // items come out, not three.
    QTest::newRow("escaped separator") << u"a\\;b;c;"_s << QStringList{u"a;b"_s, u"c"_s};
    // A key that is present without a value gives no items, not one empty item.
    QTest::newRow("empty") << QString() << QStringList();
}

void TestDesktopEntryFile::readsLists()
{
    QFETCH(QString, raw);
    QFETCH(QStringList, items);

    const auto entry = DesktopEntryFile::parse(u"[Desktop Entry]\nOnlyShowIn="_s + raw + u'\n');
    QVERIFY(entry);
    QCOMPARE(entry->list(u"OnlyShowIn"_s), items);
}

void TestDesktopEntryFile::readsBooleans_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::optional<bool>>("value");

    QTest::newRow("true") << u"Hidden=true"_s << std::optional(true);
    QTest::newRow("false") << u"Hidden=false"_s << std::optional(false);
    // Words other than true and false give no value, as an absent key does, rather than counting
    // as false.
    QTest::newRow("other word") << u"Hidden=yes"_s << std::optional<bool>();
    QTest::newRow("absent") << u"Name=x"_s << std::optional<bool>();
}

void TestDesktopEntryFile::readsBooleans()
{
    QFETCH(QString, line);
    QFETCH(std::optional<bool>, value);

    const auto entry = DesktopEntryFile::parse(u"[Desktop Entry]\n"_s + line + u'\n');
    QVERIFY(entry);
    QCOMPARE(entry->boolean(u"Hidden"_s), value);
}

void TestDesktopEntryFile::escapesRoundTrip()
{
    const QString value = u"tab\there, back\\slash, line\nbreak, return\r"_s;
    // An unescaped line feed would cut the value short. The text also ends without a line feed, so
    // the last line must be read without one.
    const auto entry =
        DesktopEntryFile::parse(u"[Desktop Entry]\nComment="_s + DesktopEntryFile::escaped(value));
    QVERIFY(entry);
    QCOMPARE(entry->string(u"Comment"_s), value);
}

void TestDesktopEntryFile::quotesExecValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("execValue");

    QTest::newRow("plain") << u"/usr/libexec/vellin-agent"_s << u"\"/usr/libexec/vellin-agent\""_s;
    QTest::newRow("space") << u"/opt/my apps/vellin-agent"_s << u"\"/opt/my apps/vellin-agent\""_s;
    // A single %u would be a field code in Exec, so the percent sign is doubled.
    QTest::newRow("field code") << u"/opt/100%u/vellin-agent"_s << u"\"/opt/100%%u/vellin-agent\""_s;
    // Two layers apply: quoting puts a backslash before $, ` and the double quote, and the string
    // escaping doubles that backslash. So $HOME is written as \\$HOME.
    QTest::newRow("shell characters")
        << u"/opt/$HOME`x`\"q\"/a"_s << u"\"/opt/\\\\$HOME\\\\`x\\\\`\\\\\"q\\\\\"/a\""_s;
    // One backslash becomes two by quoting and four by string escaping.
    QTest::newRow("backslash") << u"/opt/a\\b"_s << u"\"/opt/a\\\\\\\\b\""_s;
}

void TestDesktopEntryFile::quotesExecValues()
{
    QFETCH(QString, path);
    QFETCH(QString, execValue);

    QCOMPARE(AutostartEntry::execValue(path), execValue);
}

QTEST_GUILESS_MAIN(TestDesktopEntryFile)
#include "tst_desktopentryfile.moc"
