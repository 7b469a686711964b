#pragma once

// Small opening books written by the tests, in the Polyglot format.
#include "PolyglotKey.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace dorvalex::engine::test {

// The format's 16-bit move ("e2e4"): to file, to row, from file, from row, promotion, from
// the lowest bits.
inline std::uint16_t StoredMove(const char* text, int promotion = 0)
{
    const int fromFile = text[0] - 'a', fromRow = text[1] - '1';
    const int toFile = text[2] - 'a', toRow = text[3] - '1';
    return std::uint16_t(toFile | (toRow << 3) | (fromFile << 6) | (fromRow << 9) | (promotion << 12));
}

struct BookFileEntry
{
    std::uint64_t key;
    std::uint16_t move;
    std::uint16_t weight;
};

// Writes a book of these entries (sorted by key by the caller), highest byte first; false
// when the file cannot be written.
inline bool WriteBook(const QString& path, const std::vector<BookFileEntry>& entries)
{
    QByteArray bytes;
    auto put = [&bytes](std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bytes.append(char((value >> (8 * i)) & 0xff));
    };
    for (const BookFileEntry& entry : entries) {
        put(entry.key, 8);
        put(entry.move, 2);
        put(entry.weight, 2);
        put(0, 4);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace dorvalex::engine::test
