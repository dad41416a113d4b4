/*
 * Checks translation catalogues and sources against each other: entries must be finished and keep
 * their placeholders, each catalogue must hold the same texts that lupdate finds in the sources,
 * and literals in the app directory that read as text must be marked. readCatalogue() turns a .ts
 * file into Message records for the first two checks, while the third searches the source files
 * with regular expressions. The catalogues themselves are only read; lupdate works on a scratch
 * copy.
 */
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QString sourceDir = QStringLiteral(VELLIN_SOURCE_DIR);

struct Message
{
    QString context;
    QString source;
    // Empty for a finished entry; otherwise the mark from the file, such as unfinished or
    // obsolete.
    QString type;
    QStringList translations;
    // Set for texts with plural forms; translations then holds one item for each form.
    bool numerus = false;
};

// Source and translation are nested inside their message, so each is written to the last one
// appended. A file that cannot be opened gives an empty list, and reading stops at the first XML
// error with the entries found so far.
QList<Message> readCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages.append({context, {}, {}, {}, xml.attributes().value(u"numerus"_s) == u"yes"});
        } else if (xml.name() == u"source") {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            messages.last().type = xml.attributes().value(u"type"_s).toString();
            // readElementText() treats a child element as an error. For plural entries the text is
            // therefore left alone here, and the loop picks up each numerusform by itself.
            if (!messages.last().numerus)
                messages.last().translations.append(xml.readElementText());
        } else if (xml.name() == u"numerusform") {
            messages.last().translations.append(xml.readElementText());
        }
    }
    return messages;
}

QStringList catalogues()
{
    QStringList paths;
    QDirIterator files(sourceDir + u"/translations"_s, {u"*.ts"_s}, QDir::Files);
    while (files.hasNext())
        paths.append(files.next());
    // The directory gives no fixed order; sorting keeps the test rows the same from run to run.
    paths.sort();
    return paths;
}

QSet<QString> keys(const QList<Message> &messages)
{
    QSet<QString> result;
    // The context is part of the key because the same text can occur in several classes and is
    // translated separately in each.
    for (const Message &message : messages)
        result.insert(message.context + u" / "_s + message.source);
    return result;
}

// As a set, order and repeats do not count: "%2 of %1" matches "%1: %2". Each plural form has to
// keep %n if the source has it.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression placeholder(u"%(\\d+|n)"_s);
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cataloguesAreComplete_data();
    void cataloguesAreComplete();
    void cataloguesMatchTheSources_data();
    void cataloguesMatchTheSources();
    void screenTextsAreMarked();
};

void TestTranslations::cataloguesAreComplete_data()
{
    QTest::addColumn<QString>("catalogue");
    for (const QString &path : catalogues())
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

// Every entry translated and current, with the same placeholders as its source text.
void TestTranslations::cataloguesAreComplete()
{
    QFETCH(QString, catalogue);
    const QList<Message> messages = readCatalogue(catalogue);
    // An empty list would go through the loop below without a single check.
    QVERIFY(!messages.isEmpty());
    for (const Message &message : messages) {
        const QString where = message.context + u": "_s + message.source;
        QVERIFY2(message.type.isEmpty(), qPrintable(message.type + u" entry in "_s + where));
        QVERIFY2(!message.translations.isEmpty(), qPrintable(u"no translation for "_s + where));
        for (const QString &translation : message.translations) {
            QVERIFY2(!translation.isEmpty(), qPrintable(u"empty translation for "_s + where));
            QVERIFY2(placeholders(translation) == placeholders(message.source),
                     qPrintable(u"placeholders differ: "_s + translation + u" for "_s + where));
        }
    }
}

void TestTranslations::cataloguesMatchTheSources_data()
{
    cataloguesAreComplete_data();
}

// A text added or changed in the sources without refreshing the catalogue shows up here, as it
// would after building update_translations.
void TestTranslations::cataloguesMatchTheSources()
{
    QFETCH(QString, catalogue);
    QTemporaryDir scratch;
    const QString refreshed = scratch.filePath(QFileInfo(catalogue).fileName());
    // lupdate rewrites the file it is given, so it gets a copy.
    QVERIFY(QFile::copy(catalogue, refreshed));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Without -no-obsolete, entries whose text has left the sources would stay in the file and
    // keys() would still count them.
    lupdate.start(QStringLiteral(VELLIN_LUPDATE),
                  {u"-silent"_s, u"-no-obsolete"_s, u"-locations"_s, u"none"_s, sourceDir + u"/app"_s,
                   sourceDir + u"/core"_s, sourceDir + u"/platform"_s, u"-ts"_s, refreshed});
    QVERIFY(lupdate.waitForFinished(60000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

    const QSet<QString> committed = keys(readCatalogue(catalogue));
    const QSet<QString> current = keys(readCatalogue(refreshed));
    // Taken in both directions, as a changed text shows up twice: its new wording is missing and
    // its old one is gone.
    QStringList missing = (current - committed).values();
    QStringList gone = (committed - current).values();
    missing.sort();
    gone.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(u"not in the catalogue: "_s + missing.join(u" | "_s)));
    QVERIFY2(gone.isEmpty(), qPrintable(u"no longer in the sources: "_s + gone.join(u" | "_s)));
}

// The windows' sources hold no words outside tr(): a literal that reads as text, with a capital
// or a space between letters, is one the user would see untranslated. Identifiers, style sheets,
// the event log's lines and the words scripts read are not for translating.
void TestTranslations::screenTextsAreMarked()
{
    // Matches literals with the u prefix and steps over escaped quotes. Texts in tr() are plain
    // literals without the prefix, so they are not picked up.
    static const QRegularExpression literal(u"u\"((?:[^\"\\\\]|\\\\.)*)\""_s);
    // "Save" matches by its capital and "new file" by the space between letters, while
    // "objectName" matches neither.
    static const QRegularExpression readsAsText(u"(^|\\s)[A-Z][a-z]|[A-Za-z] [A-Za-z]"_s);
    static const QRegularExpression notForTranslating(u"^\\[app\\]|\\{|<a href|^com\\.quorvane\\."_s);
    // Compared as whole literals, so a longer text that contains one of these is still reported.
    const QSet<QString> machineWords = {u"VellinPanel"_s, u"needs approval"_s};

    QStringList unmarked;
    QDirIterator files(sourceDir + u"/app"_s, {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : literal.globalMatch(text)) {
            const QString words = match.captured(1);
            if (words.contains(readsAsText) && !words.contains(notForTranslating) &&
                !machineWords.contains(words))
                unmarked.append(QFileInfo(file.fileName()).fileName() + u": "_s + words);
        }
    }
    // Reported after all files are read, so one run names every unmarked text.
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
