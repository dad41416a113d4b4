#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// What tells one version of a file from another without reading it: a decision may reuse
// what it decoded from a file while the file's stamp stays the same.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    // statx, not stat: libfaketime rewrites the times that stat reports, not these.
    static std::optional<FileStamp> of(const QByteArray &nativePath);

    // Whether the file changed so shortly before now (by the kernel's own clock) that a
    // further change could still share its times: such a version must be read again.
    bool isRacy() const;

    bool operator==(const FileStamp &) const = default;
};
