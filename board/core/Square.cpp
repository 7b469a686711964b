/*
 * Converts between square text and Square numbers, with None and empty text standing for no
 * square.
 */
#include "Square.h"

namespace dorvalex {

Square StrToSquare(const std::string& text)
{
    if (text.size() != 2)
        return None;
    char file = text[0];
    if (file >= 'A' && file <= 'Z')
        file = static_cast<char>(file - 'A' + 'a');
    const char rank = text[1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8')
        return None;
    // "e4" gives file 5 and rank 4: (8 - 4) * 8 + 5 = 37, E4.
    return SquareOf(file - 'a' + 1, rank - '0');
}

std::string SquareText(Square sq)
{
    if (sq == None || sq > H1)
        return {};
    return {static_cast<char>('A' + FileOf(sq) - 1), static_cast<char>('0' + RankOf(sq))};
}

} // namespace dorvalex
