#pragma once

#include "EngineTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dorvalex::engine {

// An opening book in the Polyglot format: 16-byte entries (key, move, weight, learning
// data; highest byte first), sorted by key. The file is searched where it lies, never read
// whole, and opened anew for each look-up, so one book can serve several threads.
class TOpeningBook
{
public:
    struct Entry
    {
        EngineMove move;
        std::uint16_t weight = 0;
    };

    // Takes a book file; false, leaving no book, when it is not a readable regular file whose
    // size is a whole number of entries (an empty file is no book either).
    bool Open(const std::string& path);
    void Close() { FPath.clear(); }
    bool IsOpen() const { return !FPath.empty(); }
    const std::string& Path() const { return FPath; }

    // The position's entries in the file's order; none when it is not in the book or the file
    // can no longer be read. The moves are the book's: a damaged book may hold illegal ones.
    std::vector<Entry> Entries(const EnginePosition& position) const;

    // One of these entries' moves, each with a chance in proportion to its weight; randomValue
    // is any uniformly drawn number. Nothing when every weight is zero.
    static std::optional<EngineMove> Pick(const std::vector<Entry>& entries, std::uint64_t randomValue);

private:
    std::string FPath;
    std::uint64_t FCount = 0; // entries in the file
};

// The first book installed where Debian's packages put one, or an empty string.
std::string InstalledBookPath();

} // namespace dorvalex::engine
