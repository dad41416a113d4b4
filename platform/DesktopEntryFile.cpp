/*
 * Parses the main group of a desktop file into raw values and converts them on request. parse
 * keeps the text after the equals sign still escaped, because strings and lists undo the escapes
 * differently: a list must know which semicolons were escaped before it splits. read adds the file
 * access, and escaped goes the other way, for writing values.
 */
#include "DesktopEntryFile.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

const QString entryGroup = u"[Desktop Entry]"_s;

// An unknown escape stands for the character itself, which also turns a doubled backslash into
// one.
QChar unescapedChar(QChar escape)
{
    switch (escape.unicode()) {
    case 's':
        return u' ';
    case 'n':
        return u'\n';
    case 't':
        return u'\t';
    case 'r':
        return u'\r';
    default:
        return escape;
    }
}

// Splits on unescaped ';' and unescapes each element; a trailing ';' ends the list.
QStringList splitList(const QString &raw)
{
    // For example a;b\;c; gives two items, a and b;c. An empty item between two semicolons is
    // kept, and a backslash at the very end stands for itself.
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'\\' && i + 1 < raw.size()) {
            const QChar next = raw.at(++i);
            current += next == u';' ? next : unescapedChar(next);
        } else if (c == u';') {
            items.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last item counts even without a closing semicolon.
    if (!current.isEmpty())
        items.append(current);
    return items;
}

} // namespace

std::optional<DesktopEntryFile> DesktopEntryFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(QString::fromUtf8(file.readAll()));
}

// Gives none when the group is absent; a group without keys is a valid, empty entry.
std::optional<DesktopEntryFile> DesktopEntryFile::parse(const QString &text)
{
    DesktopEntryFile entry;
    bool inEntryGroup = false;
    bool sawEntryGroup = false;
    for (const QString &line : text.split(u'\n')) {
        // Trimming also removes the carriage return of files with Windows line ends.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            // Any other group header switches collecting off, so the Exec of a later action group
            // cannot pass for the entry's own.
            inEntryGroup = trimmed == entryGroup;
            sawEntryGroup = sawEntryGroup || inEntryGroup;
            continue;
        }
        const qsizetype equals = trimmed.indexOf(u'=');
        // Below 1 covers both a line without an equals sign (-1) and one with an empty key (0).
        if (!inEntryGroup || equals < 1)
            continue;
        const QString key = trimmed.left(equals).trimmed();
        // The first of several equal keys wins. Localised keys such as Name[de] are stored under
        // their full spelling, apart from Name.
        if (!entry.rawValues.contains(key))
            entry.rawValues.insert(key, trimmed.mid(equals + 1).trimmed());
    }
    if (!sawEntryGroup)
        return std::nullopt;
    return entry;
}

QString DesktopEntryFile::string(const QString &key) const
{
    const QString raw = rawValues.value(key);
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // Both characters of an escape are consumed together, so a doubled backslash followed by n
        // reads as a backslash and an n, not as a line break.
        if (raw.at(i) == u'\\' && i + 1 < raw.size())
            value += unescapedChar(raw.at(++i));
        else
            value += raw.at(i);
    }
    return value;
}

QStringList DesktopEntryFile::list(const QString &key) const
{
    return splitList(rawValues.value(key));
}

// Only the exact lower-case words count. A missing key or another value gives none, which leaves
// the default to the caller.
std::optional<bool> DesktopEntryFile::boolean(const QString &key) const
{
    const QString raw = rawValues.value(key);
    if (raw == u"true")
        return true;
    if (raw == u"false")
        return false;
    return std::nullopt;
}

// Undone by string(). Semicolons pass unchanged, so the result suits a string value, not an item
// of a list.
QString DesktopEntryFile::escaped(const QString &value)
{
    QString result;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            result += u"\\\\"_s;
            break;
        case '\n':
            result += u"\\n"_s;
            break;
        case '\t':
            result += u"\\t"_s;
            break;
        case '\r':
            result += u"\\r"_s;
            break;
        default:
            result += c;
        }
    }
    return result;
}
