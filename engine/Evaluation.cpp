// Static evaluation: material and placement folded into one table per search, plus the
// pawn-structure and rook-file terms, from the point of view of the side to move.
#include "EngineCore.h"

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
    TSquareValues values = {};
    for (int s = 0; s < 64; ++s) {
        for (int colour = Light; colour <= Dark; ++colour) {
            const int t = colour == Light ? s : Mirror(s);
            values[colour][Pawn][s] = PawnTable[t] + PieceValue[Pawn];
            values[colour][Knight][s] = MinorTable[t] + PieceValue[Knight];
            values[colour][Bishop][s] = MinorTable[t] + PieceValue[Bishop];
            values[colour][Rook][s] = PieceValue[Rook];
            values[colour][Queen][s] = PieceValue[Queen];
        }
    }
    for (int colour = Light; colour <= Dark; ++colour) {
        const TBitboard(&opponent)[6] = Pieces(colour ^ 1);
        int material = 0;
        for (int piece = Knight; piece <= Queen; ++piece)
            material += PieceValue[piece] * CountSquares(opponent[piece]);
        // The first king from a8 decides; a colour without a king counts as one on the
        // e-file, which earns no shelter.
        const TBitboard kings = Pieces(colour)[King];
        const int kingFile = kings ? (LowestSquare(kings) & 7) : 4;
        for (int s = 0; s < 64; ++s) {
            const int t = colour == Light ? s : Mirror(s);
            if (material > MiddleGameMaterial) {
                values[colour][King][s] = KingMiddleTable[t];
                if (kingFile >= 5)
                    values[colour][Pawn][s] += KingSideShelter[t];
                if (kingFile <= 2)
                    values[colour][Pawn][s] += QueenSideShelter[t];
            } else {
                values[colour][King][s] = KingEndTable[t];
            }
        }
    }
    SetSquareValues(values);
    ++FSearchStamp; // pawn-structure results of an earlier search used other values
}

namespace {

// The files holding a square of the set, as eight bits (bit f for file f), and back.
int FilesOf(TBitboard b)
{
    b |= b >> 32;
    b |= b >> 16;
    b |= b >> 8;
    return int(b & 0xff);
}

TBitboard SquaresOfFiles(int files)
{
    TBitboard b = TBitboard(files & 0xff);
    b |= b << 8;
    b |= b << 16;
    b |= b << 32;
    return b;
}

// Every square on the same file beyond a square of the set, towards rank 8 and towards rank 1.
TBitboard FileSpans(TBitboard b)
{
    TBitboard up = b >> 8, down = b << 8;
    up |= up >> 8;
    up |= up >> 16;
    up |= up >> 32;
    down |= down << 8;
    down |= down << 16;
    down |= down << 32;
    return up | down;
}

} // namespace

// The pawn terms, file by file for all files at once.
void TEngineCore::FillPawnEntry(TPawnEntry& entry, TBitboard light, TBitboard dark)
{
    const TBitboard bySide[2] = {light, dark};
    int score[2] = {0, 0};
    for (int c = Light; c <= Dark; ++c) {
        const TBitboard pawns = bySide[c];
        const int files = FilesOf(pawns), theirFiles = FilesOf(bySide[c ^ 1]);
        entry.noOwnPawn[c] = SquaresOfFiles(~files);
        // Doubled: every pawn of a file with two or more pays.
        score[c] -= 5 * CountSquares(pawns & FileSpans(pawns));
        // Isolated: no pawn of its own on the files beside; more when the file has no
        // opposing pawn either.
        const int isolated = files & ~((files << 1) | (files >> 1));
        score[c] -= 20 * CountSquares(pawns & SquaresOfFiles(isolated))
            + 10 * CountSquares(pawns & SquaresOfFiles(isolated & ~theirFiles));
        // No opposing pawn on its file or beside it: counts three times its value.
        const int free = ~(theirFiles | (theirFiles << 1) | (theirFiles >> 1));
        for (TBitboard b = pawns & SquaresOfFiles(free); b; b &= b - 1)
            score[c] += 2 * SquareValue(c, Pawn, LowestSquare(b));
    }
    entry.light = light;
    entry.dark = dark;
    entry.score = score[Light] - score[Dark];
    entry.stamp = FSearchStamp;
}

} // namespace dorvalex::engine
