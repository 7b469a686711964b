// Static evaluation: material and placement folded into one table per search, plus the
// pawn-structure and rook-file terms, from the point of view of the side to move.
#include "EngineCore.h"

#include <cstring>

namespace dorvalex::engine {

namespace {

constexpr int PieceValue[6] = {100, 300, 300, 500, 900, 0};

// Placement tables, rank 8 first, as seen from White; Black reads them mirrored.
constexpr int PawnTable[64] = {0, 0, 0, 0, 0, 0, 0, 0, //
    5, 10, 15, 20, 20, 15, 10, 5, //
    4, 8, 12, 16, 16, 12, 8, 4, //
    3, 6, 9, 12, 12, 9, 6, 3, //
    2, 4, 6, 8, 8, 6, 4, 2, //
    1, 2, 3, 4, 4, 3, 2, 1, //
    0, 0, 0, -20, -20, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0};
constexpr int KingSideShelter[64] = {0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 5, 5, 5, //
    0, 0, 0, 0, 0, 10, 10, 10, //
    0, 0, 0, 0, 0, 20, 20, 20, //
    0, 0, 0, 0, 0, 0, 0, 0};
constexpr int QueenSideShelter[64] = {0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, //
    5, 5, 5, 0, 0, 0, 0, 0, //
    10, 10, 10, 0, 0, 0, 0, 0, //
    20, 20, 20, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0};
constexpr int MinorTable[64] = {-10, -10, -10, -10, -10, -10, -10, -10, //
    -10, 0, 0, 0, 0, 0, 0, -10, //
    -10, 0, 5, 5, 5, 5, 0, -10, //
    -10, 0, 5, 10, 10, 5, 0, -10, //
    -10, 0, 5, 10, 10, 5, 0, -10, //
    -10, 0, 5, 5, 5, 5, 0, -10, //
    -10, 0, 0, 0, 0, 0, 0, -10, //
    -20, -20, -20, -20, -20, -20, -20, -20};
constexpr int KingMiddleTable[64] = {-40, -40, -40, -40, -40, -40, -40, -40, //
    -40, -40, -40, -40, -40, -40, -40, -40, //
    -40, -40, -40, -40, -40, -40, -40, -40, //
    -40, -40, -40, -40, -40, -40, -40, -40, //
    -40, -40, -40, -40, -40, -40, -40, -40, //
    -40, -40, -40, -40, -40, -40, -40, -40, //
    -20, -20, -20, -20, -20, -20, -20, -20, //
    -10, 0, 10, -20, 0, -20, 10, 0};
constexpr int KingEndTable[64] = {-5, -5, -5, -5, -5, -5, -5, -5, //
    -5, 0, 0, 0, 0, 0, 0, -5, //
    -5, 0, 5, 5, 5, 5, 0, -5, //
    -5, 0, 5, 10, 10, 5, 0, -5, //
    -5, 0, 5, 10, 10, 5, 0, -5, //
    -5, 0, 5, 5, 5, 5, 0, -5, //
    -5, 0, 0, 0, 0, 0, 0, -5, //
    -5, -5, -5, -5, -5, -5, -5, -5};

constexpr int Mirror(int sq)
{
    return sq ^ 56;
}

// Above this much of the opponent's piece material the king keeps to shelter.
constexpr int MiddleGameMaterial = 1400;

} // namespace

void TEngineCore::PrepareTables()
{
    std::memset(FSquareValue, 0, sizeof FSquareValue);
    for (int s = 0; s < 64; ++s) {
        for (int colour = Light; colour <= Dark; ++colour) {
            const int t = colour == Light ? s : Mirror(s);
            FSquareValue[colour][Pawn][s] = PawnTable[t] + PieceValue[Pawn];
            FSquareValue[colour][Knight][s] = MinorTable[t] + PieceValue[Knight];
            FSquareValue[colour][Bishop][s] = MinorTable[t] + PieceValue[Bishop];
            FSquareValue[colour][Rook][s] = PieceValue[Rook];
            FSquareValue[colour][Queen][s] = PieceValue[Queen];
        }
    }
    for (int colour = Light; colour <= Dark; ++colour) {
        const TBitboard(&opponent)[6] = FPieces[colour ^ 1];
        int material = 0;
        for (int piece = Knight; piece <= Queen; ++piece)
            material += PieceValue[piece] * CountSquares(opponent[piece]);
        // The first king from a8 decides; a colour without a king counts as one on the
        // e-file, which earns no shelter.
        const TBitboard kings = FPieces[colour][King];
        const int kingFile = kings ? (LowestSquare(kings) & 7) : 4;
        for (int s = 0; s < 64; ++s) {
            const int t = colour == Light ? s : Mirror(s);
            if (material > MiddleGameMaterial) {
                FSquareValue[colour][King][s] = KingMiddleTable[t];
                if (kingFile >= 5)
                    FSquareValue[colour][Pawn][s] += KingSideShelter[t];
                if (kingFile <= 2)
                    FSquareValue[colour][Pawn][s] += QueenSideShelter[t];
            } else {
                FSquareValue[colour][King][s] = KingEndTable[t];
            }
        }
    }
    // The running sums follow the new values.
    FPlacement[Light] = FPlacement[Dark] = 0;
    for (int s = 0; s < 64; ++s)
        if (FPiece[s] != NoPiece)
            FPlacement[FColour[s]] += FSquareValue[FColour[s]][FPiece[s]][s];
    ++FSearchStamp; // pawn-structure results of an earlier search used other values
}

// The pawn terms of both colours for the current pawns, from the cache when it has them.
inline const TEngineCore::TPawnEntry& TEngineCore::PawnEntry()
{
    const TBitboard light = FPieces[Light][Pawn], dark = FPieces[Dark][Pawn];
    TPawnEntry& entry = FPawnCache[((light * 0x9E3779B97F4A7C15ULL) ^ (dark * 0xC2B2AE3D27D4EB4FULL)) >> 52];
    if (entry.stamp != FSearchStamp || entry.light != light || entry.dark != dark)
        FillPawnEntry(entry);
    return entry;
}

void TEngineCore::FillPawnEntry(TPawnEntry& entry)
{
    int count[2][10] = {}; // per file + 1, so that the a- and h-files' outer neighbours read 0
    for (int colour = Light; colour <= Dark; ++colour)
        for (TBitboard b = FPieces[colour][Pawn]; b; b &= b - 1)
            ++count[colour][(LowestSquare(b) & 7) + 1];
    int score[2] = {0, 0};
    for (int c = Light; c <= Dark; ++c) {
        const int o = c ^ 1;
        entry.noOwnPawn[c] = 0;
        for (int f = 1; f <= 8; ++f) {
            const int n = count[c][f];
            if (!n) {
                entry.noOwnPawn[c] |= FileMask(f - 1);
                continue;
            }
            if (n > 1) // doubled: every pawn of the file pays
                score[c] -= 5 * n;
            if (count[c][f - 1] == 0 && count[c][f + 1] == 0) { // isolated
                score[c] -= 20 * n;
                if (count[o][f] == 0)
                    score[c] -= 10 * n;
            }
            if (count[o][f - 1] == 0 && count[o][f] == 0 && count[o][f + 1] == 0) {
                // No opposing pawn on its file or beside it: counts three times its value.
                for (TBitboard b = FPieces[c][Pawn] & FileMask(f - 1); b; b &= b - 1)
                    score[c] += 2 * FSquareValue[c][Pawn][LowestSquare(b)];
            }
        }
    }
    entry.light = FPieces[Light][Pawn];
    entry.dark = FPieces[Dark][Pawn];
    entry.score = score[Light] - score[Dark];
    entry.stamp = FSearchStamp;
}

namespace {

int CountFew(TBitboard b) // for sets of a square or two
{
    int n = 0;
    for (; b; b &= b - 1)
        ++n;
    return n;
}

} // namespace

int TEngineCore::Evaluate()
{
    const TPawnEntry& pawns = PawnEntry();
    int score = FPlacement[Light] - FPlacement[Dark] + pawns.score;
    // A rook on a file without a pawn of its own gains 10, and 5 more when the file has none
    // at all.
    const TBitboard noPawn = pawns.noOwnPawn[Light] & pawns.noOwnPawn[Dark];
    const TBitboard lightRooks = FPieces[Light][Rook] & pawns.noOwnPawn[Light];
    const TBitboard darkRooks = FPieces[Dark][Rook] & pawns.noOwnPawn[Dark];
    if (lightRooks)
        score += 10 * CountFew(lightRooks) + 5 * CountFew(lightRooks & noPawn);
    if (darkRooks)
        score -= 10 * CountFew(darkRooks) + 5 * CountFew(darkRooks & noPawn);
    return FSide == Light ? score : -score;
}

} // namespace dorvalex::engine
