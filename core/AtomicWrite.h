#pragma once

#include <QByteArray>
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
// Paths are as the file system spells them. Returns the errno of a failure, for callers that
// decide on it (a name taken meanwhile); the Store above it returns readable descriptions.
std::optional<int> writeAtomically(const QByteArray &path, const QByteArray &bytes, AtomicWriteMode mode);
