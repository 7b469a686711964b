/*
 * Looks up a position's moves in a book file of 16-byte entries sorted by key, and draws one of
 * them by weight. Open only checks the file and records its path and entry count; Entries opens it
 * anew on each call and searches it on disk, so the book is not held in memory. Pick works on the
 * list that Entries returns and takes its random number from the caller.
 */
#include "OpeningBook.h"

#include "PolyglotKey.h"

#include <array>
#include <fstream>
#include <sys/stat.h>

namespace dorvalex::engine {

namespace {

constexpr std::uint64_t kEntrySize = 16;

// Builds the number byte by byte, so the host's own byte order does not matter: 0x12, 0x34 gives
// 0x1234.
std::uint64_t ReadBigEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

struct RawEntry
{
    std::uint64_t key = 0;
    std::uint16_t move = 0;
    std::uint16_t weight = 0;
};

// Decodes the first 12 of the entry's 16 bytes. On a short or failed read it returns false and
// leaves entry as it was.
bool ReadEntry(std::ifstream& file, std::uint64_t index, RawEntry& entry)
{
    std::array<unsigned char, kEntrySize> bytes {};
    file.seekg(static_cast<std::streamoff>(index * kEntrySize));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), kEntrySize))
        return false;
    entry.key = ReadBigEndian(bytes.data(), 8);
    entry.move = static_cast<std::uint16_t>(ReadBigEndian(bytes.data() + 8, 2));
    entry.weight = static_cast<std::uint16_t>(ReadBigEndian(bytes.data() + 10, 2));
    return true;
}

} // namespace

bool TOpeningBook::Open(const std::string& path)
{
    Close();
    struct stat info
    { };
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // A size that is not a whole number of entries is refused, and the trial stream shows that the
    // file can be opened for reading.
    if (size == 0 || size % kEntrySize != 0 || !std::ifstream(path, std::ios::binary))
        return false;
    FPath = path;
    FCount = size / kEntrySize;
    return true;
}

std::vector<TOpeningBook::Entry> TOpeningBook::Entries(const EnginePosition& position) const
{
    std::vector<Entry> entries;
    if (!IsOpen())
        return entries;
    std::ifstream file(FPath, std::ios::binary);
    if (!file)
        return entries;
    const std::uint64_t key = PolyglotKey(position);
    // Binary search for the first entry of the key: the file is sorted by key.
    std::uint64_t low = 0, high = FCount;
    RawEntry entry;
    // Entries before low have smaller keys and those from high on do not, so low ends on the first
    // match, or where it would stand. A failed read gives an empty list.
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (!ReadEntry(file, middle, entry))
            return {};
        if (entry.key < key)
            low = middle + 1;
        else
            high = middle;
    }
    // Entries of one key lie side by side, so the first different key ends the list; a read error
    // here keeps the entries already gathered.
    for (std::uint64_t index = low; index < FCount; ++index) {
        if (!ReadEntry(file, index, entry) || entry.key != key)
            break;
        entries.push_back({PolyglotMove(entry.move, position), entry.weight});
    }
    return entries;
}

std::optional<EngineMove> TOpeningBook::Pick(const std::vector<Entry>& entries, std::uint64_t randomValue)
{
    std::uint64_t total = 0;
    for (const Entry& entry : entries)
        total += entry.weight;
    if (total == 0)
        return std::nullopt;
    // With weights 3, 0, 1 and a random value of 7, chosen is 7 % 4 = 3; it passes the first
    // entry, drops to 0, skips the zero weight and picks the third.
    std::uint64_t chosen = randomValue % total;
    for (const Entry& entry : entries) {
        if (chosen < entry.weight)
            return entry.move;
        chosen -= entry.weight;
    }
    return std::nullopt; // not reached: the weights add up to total
}

// Returns the first listed path that is a regular file, or an empty string, which Open refuses.
std::string InstalledBookPath()
{
    // gnuchess-book's book; the list can grow with other packaged books.
    for (const char* path : {"/usr/share/games/gnuchess/book.bin"}) {
        struct stat info
        { };
        if (::stat(path, &info) == 0 && S_ISREG(info.st_mode))
            return path;
    }
    return {};
}

} // namespace dorvalex::engine
