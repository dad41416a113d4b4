#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

enum class AtomicWriteMode
{
    replace,   // rename over whatever file has the name
    createOnly // fail with EEXIST when the name is taken
};

// Readers see a file whole or not at all: it is written under a temporary name
// beside its final one, synced, then renamed into place, and the rename is synced
// too. The temporary name carries the writer's process id, so one left behind by a
// killed writer is known as such and removed by the next write into that folder.
// A new file is its user's alone (0600); one that replaces another keeps that one's mode.
// Paths are as the file system spells them.
struct AtomicWriteFailure
{
    QString reason; // the system's description
    // Only createOnly fails this way: somebody made a file of that name meanwhile.
    bool nameTaken = false;

    bool operator==(const AtomicWriteFailure &) const = default;
};

std::optional<AtomicWriteFailure> writeAtomically(const QByteArray &path, const QByteArray &bytes,
                                                  AtomicWriteMode mode);
