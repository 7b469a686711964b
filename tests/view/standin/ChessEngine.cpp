/*
 * Answers each search with the first legal move found from A8 to H1, so board tests get a quick
 * and repeatable reply. Think rebuilds a game from what LoadPosition last stored and ignores the
 * depth.
 */
#include "ChessEngine.h"

#include "ChessGame.h"

#include <cstring>
#include <string>

namespace dorvalex::engine {

TChessEngine::TChessEngine()
{
    std::memset(FPlacement, ' ', sizeof FPlacement);
}

void TChessEngine::LoadPosition(
    const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant)
{
    std::memcpy(FPlacement, placement64, 64);
    FPlacement[64] = '\0';
    FWhiteToMove = whiteToMove;
    FCastling = castlingBits;
    FEnPassant = enPassant;
}

void TChessEngine::Think(int)
{
    TChessGame game;
    game.SetPosition(std::string(FPlacement, 64));
    game.SetWhiteToMove(FWhiteToMove);
    game.SetCastlingAllowed(CastleSet::FromBits(static_cast<std::uint8_t>(FCastling)));
    game.SetEnPassant(static_cast<Square>(FEnPassant));
    FBest = {};
    // The stop flag is read once per start square. If it is set, FBest keeps its empty value.
    for (int from = A8; from <= H1 && !FStop; ++from)
        for (int to = A8; to <= H1; ++to)
            if (game.IsLegalMove(static_cast<Square>(from), static_cast<Square>(to))) {
                FBest = {from, to, 0};
                return;
            }
}

} // namespace dorvalex::engine
