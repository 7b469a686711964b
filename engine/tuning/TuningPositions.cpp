/*
 * Turns a text file of scored positions into piece sets. Each line is cut at its first semicolon:
 * the left part is read as a FEN's board and side, the right part as a whole number. A line that
 * fails either step is counted and left out.
 */
#include "TuningPositions.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace dorvalex::engine::tuning {

namespace {

// The board part and side of a FEN; the engine's squares run from a8 (0) to h1 (63), as the
// FEN's do.
bool ReadFen(const std::string& fen, TTuningPosition& position)
{
    std::memset(position.pieces, 0, sizeof position.pieces);
    std::istringstream words(fen);
    std::string board, side;
    if (!(words >> board >> side) || (side != "w" && side != "b"))
        return false;
    int sq = 0;
    for (const char c : board) {
        if (c == '/')
            continue;
        if (c >= '1' && c <= '8') {
            sq += c - '0';
            continue;
        }
        const char* const letters = "pnbrqk";
        // Setting bit 0x20 makes an ASCII letter lower case, so 'N' is found at index 1; the same
        // bit, set in lower-case letters, tells Black from White.
        const char* found = std::strchr(letters, c | 0x20);
        if (!found || sq >= 64)
            return false;
        const int colour = (c & 0x20) ? Dark : Light;
        position.pieces[colour][found - letters] |= Bit(sq);
        ++sq;
    }
    position.sideToMove = side == "w" ? Light : Dark;
    // A last digit can carry sq past 64, and a short board stops before it; both are turned down
    // here.
    return sq == 64;
}

} // namespace

std::vector<TTuningPosition> ReadTuningPositions(const std::string& path, int& rejected)
{
    std::vector<TTuningPosition> positions;
    rejected = 0;
    // A file that cannot be opened gives no lines: the result is empty and rejected is 0.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t semicolon = line.find(';');
        TTuningPosition position {};
        if (semicolon == std::string::npos || !ReadFen(line.substr(0, semicolon), position)) {
            ++rejected;
            continue;
        }
        try {
            position.score = std::stoi(line.substr(semicolon + 1));
        } catch (const std::exception&) {
            ++rejected;
            continue;
        }
        positions.push_back(position);
    }
    return positions;
}

} // namespace dorvalex::engine::tuning
