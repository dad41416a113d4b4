// The day's entry file looked up, appended to and created among odd names: FIFOs,
// folders, dangling and working links, names that are not valid UTF-8. Nothing
// blocks, an entry lands at the end of a regular file, and drafts read back only
// when they are valid UTF-8.

#include "Draft.h"
#include "EntryFile.h"
#include "FuzzEnvironment.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString day = QStringLiteral("2024-03-05");
QString folder;
// The same folder as bytes, to build names that no QString could carry.
QByteArray nativeFolder;

enum class Kind
{
    file,
    fifo,
    folder,
    danglingLink,
    linkToFile,
    // Not a kind of its own: it bounds the range makeOddName draws from.
    count
};

// Puts one thing of a drawn kind into the folder. Starting some names with the day brings them
// close to the one the entry lookup wants.
void makeOddName(FuzzedDataProvider &provider)
{
    QByteArray name = provider.ConsumeBool() ? QFile::encodeName(day) : QByteArray();
    name += QByteArray::fromStdString(provider.ConsumeRandomLengthString(24));
    // A slash would lead into another folder and a NUL would cut the path short. The names that
    // are left empty or mean a folder itself make nothing.
    name.replace('/', '_');
    name.replace('\0', '_');
    if (name.isEmpty() || name == "." || name == "..")
        return;
    const QByteArray path = nativeFolder + '/' + name;
    switch (Kind(provider.ConsumeIntegralInRange<int>(0, int(Kind::count) - 1))) {
    case Kind::file:
        FuzzEnvironment::writeFile(path, QByteArray::fromStdString(provider.ConsumeRandomLengthString(64)));
        break;
    case Kind::fifo:
        ::mkfifo(path.constData(), 0644);
        break;
    case Kind::folder:
        ::mkdir(path.constData(), 0755);
        break;
    case Kind::danglingLink:
        ::symlink("nowhere", path.constData());
        break;
    case Kind::linkToFile:
        // The link is relative, so it resolves inside the folder, and its target is written first
        // so that it doesn't dangle.
        FuzzEnvironment::writeFile(nativeFolder + "/.target", "x");
        ::symlink(".target", path.constData());
        break;
    case Kind::count:
        break;
    }
}

// Follows links: a link to a regular file counts, a dangling one does not.
bool isRegularFile(const QByteArray &path)
{
    struct stat status = {};
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QByteArray contents(const QByteArray &path)
{
    QFile file;
    // O_NONBLOCK keeps the open from waiting for a writer should the path be a FIFO. The QFile
    // owns the descriptor from here and closes it.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        std::abort();
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = FuzzEnvironment::setUp() + QStringLiteral("/Journal");
    nativeFolder = QFile::encodeName(folder);
    QDir().mkpath(folder);
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Desktop"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // What the last input left in the folder would otherwise change what this one finds.
    FuzzEnvironment::clearFolder(nativeFolder);
    FuzzedDataProvider provider(data, size);
    const int oddNames = provider.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < oddNames; ++i)
        makeOddName(provider);
    const LogConfig log{QStringLiteral("work"),
                        QStringLiteral("Work"),
                        folder,
                        true,
                        QString(),
                        provider.ConsumeBool() ? LogFormat::markdown : LogFormat::text};
    const QByteArray draftBytes = QByteArray::fromStdString(provider.ConsumeRandomLengthString(64));
    // Broken UTF-8 turns into U+FFFD here, so the text can be encoded again and compared byte for
    // byte.
    const QString text = QString::fromStdString(provider.ConsumeRemainingBytesAsString());

    const QDateTime now(QDate(2024, 3, 5), QTime(21, 5));
    const QByteArray exactPath = QFile::encodeName(folder + u'/' + day + u'.' + fileExtension(log.format));
    // A set value is a failure. The check uses lstat because it also sees a dangling link, which
    // stat reports as nothing there.
    if (writeEntry(text, day, log, now)) {
        // Only a name taken by something that is not a regular file stops an entry.
        struct stat status = {};
        if (::lstat(exactPath.constData(), &status) != 0 || isRegularFile(exactPath))
            std::abort();
    } else {
        // The entry may have gone to a file with another name than exactPath, so it is looked up.
        // Only the end is compared, as older content may come before it: "a" must end the file as
        // "a\n\n".
        const auto found = findEntryFile(folder, day, fileExtension(log.format));
        if (!found || !isRegularFile(*found) ||
            !contents(*found).endsWith((text + QStringLiteral("\n\n")).toUtf8()))
            std::abort();
    }

    const QByteArray draftPathBytes = QFile::encodeName(*draftPath(log, day));
    struct stat status = {};
    // An odd name already at the draft's path is kept; otherwise the drawn bytes go there, valid
    // UTF-8 or not.
    if (::lstat(draftPathBytes.constData(), &status) != 0)
        FuzzEnvironment::writeFile(draftPathBytes, draftBytes);
    const auto draft = readDraft(log, day);
    if (draft) {
        // toUtf8 never yields the byte 0xff, so a draft read from anything but a regular file
        // aborts. Bytes decoded with replacements abort too, since U+FFFD encodes differently from
        // what was in the file.
        const QByteArray bytes =
            isRegularFile(draftPathBytes) ? contents(draftPathBytes) : QByteArray("\xff");
        if (draft->toUtf8() != bytes)
            std::abort();
    }
    // Other outcomes pass, as an odd name may be in the way. A draft that reads back as none
    // differs from any text, even an empty one.
    if (saveDraft(text, log, day).outcome == DraftSaveResult::Outcome::savedInFolder &&
        readDraft(log, day) != text)
        std::abort();
    return 0;
}
