#pragma once

#include "FileStamp.h"

#include <QByteArray>
#include <optional>
#include <tuple>

// What one file decoded to, kept while the file provably stays the same: the same path,
// the same stamp, and the same question asked of it (Key). Only a decoding that succeeded
// is kept, so a damaged or missing file is met afresh every time.
template <typename Value, typename Key> class KeptDecoding
{
public:
    const Value *find(const QByteArray &path, const std::optional<FileStamp> &stamp, const Key &key) const
    {
        if (!m_kept || !stamp ||
            std::tie(m_kept->path, m_kept->stamp, m_kept->key) != std::tie(path, *stamp, key))
            return nullptr;
        return &m_kept->value;
    }

    // The stamp must have been taken before the file was read: a change in between then
    // shows as a different stamp next time.
    void keep(const QByteArray &path, const std::optional<FileStamp> &stamp, const Key &key,
              const Value &value)
    {
        if (stamp && !stamp->isRacy())
            m_kept = Kept{path, *stamp, key, value};
        else
            m_kept.reset();
    }

    void forget() { m_kept.reset(); }

private:
    struct Kept
    {
        QByteArray path;
        FileStamp stamp;
        Key key;
        Value value;
    };
    std::optional<Kept> m_kept;
};
