/*
 * Scans the placement letters once for one side's remaining material, and turns the answer into a
 * game result when a clock runs out.
 */
#include "Materiel.h"

#include <cctype>

namespace dorvalex {

bool SansMaterielPourMater(const std::string& position, bool blancs)
{
    int mineures = 0;
    for (const char c : position) {
        const bool pieceBlanche = std::isupper(static_cast<unsigned char>(c)) != 0;
        if (!std::isalpha(static_cast<unsigned char>(c)) || pieceBlanche != blancs)
            continue;
        switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'k':
            break;
        case 'b':
        case 'n':
            ++mineures;
            break;
        // One such piece settles the answer, whatever else the side has.
        default: // a pawn, a rook or a queen
            return false;
        }
    }
    // Two knights count 2, so they are not treated as insufficient.
    return mineures <= 1;
}

const char* ResultatTempsEcoule(const std::string& position, bool blancsSansTemps)
{
    // Negated because the opponent's material decides, not that of the side out of time.
    if (SansMaterielPourMater(position, !blancsSansTemps))
        return "1/2-1/2";
    return blancsSansTemps ? "0-1" : "1-0";
}

} // namespace dorvalex
