/*
 * Keeps the record of one submit in flight as JSON on disk and checks it against the files it
 * describes. Saving encodes the record and replaces pending.json atomically; loading reads it back
 * and treats damaged content as no record. Whether the append happened, and whether a draft may
 * go, is decided by hashing the bytes now on disk and comparing them with the stored digests, so a
 * file changed since does not match.
 */
#include "PendingEntry.h"

#include "DataDirectory.h"
#include "FileDescriptor.h"
#include "JsonRead.h"
#include "JsonWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr auto pendingFileName = "pending.json"_L1;

// The path may not be valid UTF-8; percent-encoding keeps every byte of it.
QString encodePath(const QByteArray &path)
{
    // The slash is left out of the encoding, so the path stays readable: a byte E9 in a folder
    // name becomes %E9 while its separators stand. The result is pure ASCII, which makes the
    // Latin-1 conversion lossless.
    return QString::fromLatin1(path.toPercentEncoding("/"));
}

// Gives none for a missing element, a string, a fraction or a negative number, so offsets and
// lengths taken from the record start at 0.
std::optional<qint64> wholeNumber(std::optional<JsonRead::Element> element)
{
    int64_t number = 0;
    if (!element || element->get(number) != simdjson::SUCCESS || number < 0)
        return std::nullopt;
    return qint64(number);
}

// Returns exactly the requested range or nothing. The file may be longer than the range, so text
// appended after the block does not matter: offset 100 and length 50 need a size of at least 150.
std::optional<QByteArray> readAt(const QByteArray &path, qint64 offset, qint64 length)
{
    const FileDescriptor file(::open(path.constData(), FileDescriptor::readFlags));
    struct stat status = {};
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || status.st_size < offset + length)
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    // One pread may deliver fewer bytes than asked for, so the loop goes on from where the last
    // one stopped.
    while (done < length) {
        const ssize_t count =
            ::pread(file.fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early, having shrunk after the size check; a partial block is
        // not returned.
        if (count <= 0)
            return std::nullopt;
        done += count;
    }
    return bytes;
}

} // namespace

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray encodePendingEntry(const PendingEntry &entry)
{
    const QJsonObject object{{u"logID"_s, entry.logID},
                             {u"day"_s, entry.day},
                             {u"path"_s, encodePath(entry.path)},
                             {u"offset"_s, entry.offset},
                             {u"length"_s, entry.length},
                             {u"digest"_s, QString::fromLatin1(entry.digest)},
                             {u"textDigest"_s, QString::fromLatin1(entry.textDigest)},
                             {u"draftPath"_s, entry.draftPath},
                             {u"draftDigest"_s, QString::fromLatin1(entry.draftDigest)}};
    return JsonWriter::write(object);
}

// All or nothing: one missing or mistyped field rejects the whole record. The member names must
// stay the same as in encodePendingEntry, or records already on disk stop decoding.
std::optional<PendingEntry> decodePendingEntry(const QByteArray &bytes)
{
    // The parser owns the memory behind the parsed object, so it has to live until the last field
    // is read.
    simdjson::dom::parser parser;
    const auto object = JsonRead::object(parser, bytes);
    if (!object)
        return std::nullopt;
    const auto text = [&](std::string_view name) {
        return JsonRead::string(JsonRead::member(*object, name));
    };
    const auto logID = text("logID");
    const auto day = text("day");
    const auto path = text("path");
    const auto offset = wholeNumber(JsonRead::member(*object, "offset"));
    const auto length = wholeNumber(JsonRead::member(*object, "length"));
    const auto digest = text("digest");
    const auto textDigest = text("textDigest");
    const auto draftPath = text("draftPath");
    const auto draftDigest = text("draftDigest");
    // This tests for presence, not content: a submit that began without a draft has an empty
    // draftPath and draftDigest.
    if (!logID || !day || !path || !offset || !length || !digest || !textDigest || !draftPath || !draftDigest)
        return std::nullopt;
    return PendingEntry{*logID,
                        *day,
                        QByteArray::fromPercentEncoding(path->toLatin1()),
                        *offset,
                        *length,
                        digest->toLatin1(),
                        textDigest->toLatin1(),
                        *draftPath,
                        draftDigest->toLatin1()};
}

// A record that cannot be decoded cannot be finished: it counts as none.
std::optional<PendingEntry> loadPendingEntry()
{
    const auto bytes = readWholeFile(nativeDataFilePath(pendingFileName));
    return bytes ? decodePendingEntry(*bytes) : std::nullopt;
}

// There is one file, hence room for one record: saving replaces whatever was pending, which is why
// submitEntry finishes the earlier one first.
std::optional<QString> savePendingEntry(const PendingEntry &entry)
{
    createDataDirectory();
    return writeFileAtomically(dataFilePath(pendingFileName), encodePendingEntry(entry));
}

// Left behind by a crash it is only finished again, which changes nothing: no sync needed.
void removePendingEntry()
{
    ::unlink(nativeDataFilePath(pendingFileName).constData());
}

// False when the file is missing, too short or holds other bytes at that offset.
bool isAppended(const PendingEntry &entry)
{
    const auto bytes = readAt(entry.path, entry.offset, entry.length);
    return bytes && sha256(*bytes) == entry.digest;
}

bool removeSubmittedDraft(const PendingEntry &entry)
{
    if (entry.draftPath.isEmpty())
        return false;
    const auto bytes = readWholeFile(entry.draftPath);
    // The order matters: the file is removed only after its digest has matched. A removal that
    // fails also gives false.
    return bytes && sha256(*bytes) == entry.draftDigest && QFile::remove(entry.draftPath);
}
