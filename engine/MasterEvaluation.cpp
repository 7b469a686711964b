// The "Maître" level's evaluation. Everything is written from White's side (Light) and read
// for Black on the mirrored square (sq ^ 56). Each term has a middlegame and an endgame value;
// the score blends them by the pieces left (phase 24 with every piece on the board, 0 with
// kings and pawns alone).
#include "MasterEvaluation.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace dorvalex::engine {

namespace {

struct TScore
{
    int mg = 0, eg = 0;
    TScore& operator+=(TScore o)
    {
        mg += o.mg;
        eg += o.eg;
        return *this;
    }
    TScore& operator-=(TScore o)
    {
        mg -= o.mg;
        eg -= o.eg;
        return *this;
    }
};
constexpr TScore operator*(TScore s, int n)
{
    return {s.mg * n, s.eg * n};
}

// Material, by piece code.
constexpr TScore Material[6] = {{85, 110}, {325, 305}, {335, 320}, {475, 530}, {975, 960}, {0, 0}};
constexpr int PhaseWeight[6] = {0, 1, 1, 2, 4, 0};
constexpr int FullPhase = 24;

constexpr int RowOf(int sq)
{
    return sq >> 3; // 0 = rank 8
}
constexpr int FileOf(int sq)
{
    return sq & 7;
}
// Rank from the colour's own side: 0 its first rank, 7 the last.
constexpr int RelativeRank(int colour, int sq)
{
    return colour == Light ? 7 - RowOf(sq) : RowOf(sq);
}
// Chebyshev ring around the centre: 0 for d4, e4, d5, e5 ... 3 on the edge.
constexpr int Ring(int sq)
{
    const int f = FileOf(sq), r = RowOf(sq);
    const int df = f < 4 ? 3 - f : f - 4, dr = r < 4 ? 3 - r : r - 4;
    return df > dr ? df : dr;
}

// Placement, for White, by engine square (a8 = 0).
struct TPlacementTables
{
    TScore table[6][64];
};

constexpr TPlacementTables MakePlacement()
{
    TPlacementTables t {};
    constexpr int knightRing[4] = {20, 10, -5, -30};
    constexpr int bishopRing[4] = {10, 5, 0, -10};
    constexpr int queenRing[4] = {5, 5, 0, -10};
    constexpr int kingEndRing[4] = {25, 15, 0, -25};
    constexpr int pawnFile[8] = {0, 0, 5, 10, 10, 5, 0, 0};
    // The king at home in the middlegame: on the wings behind its pawns, not in the centre.
    constexpr int kingFirstRank[8] = {20, 30, 10, 0, 0, 10, 30, 20};
    constexpr int kingSecondRank[8] = {10, 10, -5, -10, -10, -5, 10, 10};
    for (int sq = 0; sq < 64; ++sq) {
        const int rank = RelativeRank(Light, sq), file = FileOf(sq), ring = Ring(sq);
        // Pawns: central pawns gain by advancing in the middlegame; every pawn in the endgame.
        if (rank >= 1 && rank <= 6) {
            const int advance = rank - 1;
            t.table[Pawn][sq] = {pawnFile[file] * (advance < 4 ? advance : 4) / 2, 6 * advance};
            if (rank == 1 && (file == 3 || file == 4))
                t.table[Pawn][sq].mg = -10; // blocks the bishops in
        }
        t.table[Knight][sq] = {knightRing[ring] - (rank == 0 ? 10 : 0), knightRing[ring]};
        t.table[Bishop][sq] = {bishopRing[ring] - (rank == 0 ? 10 : 0), bishopRing[ring]};
        t.table[Rook][sq] = {(file == 3 || file == 4) ? 5 : 0, 0};
        t.table[Queen][sq] = {rank == 0 ? 0 : queenRing[ring] / 2, queenRing[ring]};
        const int kingMg = rank == 0 ? kingFirstRank[file]
            : rank == 1              ? kingSecondRank[file]
                                     : -20 - 10 * rank;
        t.table[King][sq] = {kingMg, kingEndRing[ring]};
    }
    return t;
}
constexpr TPlacementTables Placement = MakePlacement();

// The squares in front of a pawn on its file and the neighbouring files (where an enemy pawn
// stops it from being passed), and on its own file alone.
struct TPawnMasks
{
    TBitboard passedSpan[2][64];
    TBitboard frontFile[2][64];
    TBitboard neighbourFiles[8];
};

constexpr TPawnMasks MakePawnMasks()
{
    TPawnMasks m {};
    for (int file = 0; file < 8; ++file) {
        if (file > 0)
            m.neighbourFiles[file] |= FileMask(file - 1);
        if (file < 7)
            m.neighbourFiles[file] |= FileMask(file + 1);
    }
    for (int sq = 0; sq < 64; ++sq) {
        const int row = RowOf(sq), file = FileOf(sq);
        for (int r = 0; r < 8; ++r) {
            const TBitboard rowBits = RowMask(r);
            const TBitboard files = FileMask(file) | m.neighbourFiles[file];
            if (r < row) { // towards rank 8: White's front
                m.passedSpan[Light][sq] |= rowBits & files;
                m.frontFile[Light][sq] |= rowBits & FileMask(file);
            }
            if (r > row) {
                m.passedSpan[Dark][sq] |= rowBits & files;
                m.frontFile[Dark][sq] |= rowBits & FileMask(file);
            }
        }
    }
    return m;
}
constexpr TPawnMasks PawnMasks = MakePawnMasks();

constexpr TScore Doubled = {-12, -20};
constexpr TScore Isolated = {-12, -15};
constexpr TScore PassedByRank[8]
    = {{0, 0}, {5, 10}, {10, 15}, {15, 25}, {25, 45}, {45, 75}, {70, 120}, {0, 0}};
constexpr TScore BishopPair = {30, 50};
constexpr TScore RookOpenFile = {25, 10};
constexpr TScore RookHalfOpenFile = {12, 8};
constexpr TScore RookSeventh = {15, 25};
constexpr int Tempo = 10;
// Mobility per square reached, beyond a usual number of squares.
constexpr TScore MobilityStep[6] = {{0, 0}, {4, 4}, {5, 5}, {2, 4}, {1, 2}, {0, 0}};
constexpr int MobilityUsual[6] = {0, 4, 6, 6, 12, 0};
// Weight of an attack on the squares around the enemy king, by attacking piece.
constexpr int KingAttackWeight[6] = {0, 2, 2, 3, 5, 0};

TBitboard PawnAttacks(int colour, TBitboard pawns)
{
    return colour == Light ? ((pawns & NotFileA) >> 9) | ((pawns & NotFileH) >> 7)
                           : ((pawns & NotFileA) << 7) | ((pawns & NotFileH) << 9);
}

int PieceMaterial(const TEngineBoard::TPieceSets& pieces)
{
    return 3 * CountSquares(pieces[Knight] | pieces[Bishop]) + 5 * CountSquares(pieces[Rook])
        + 9 * CountSquares(pieces[Queen]);
}

// Everything one colour earns, from its own side.
TScore SideScore(const TEngineBoard& board, int us, int& phase)
{
    const int them = us ^ 1;
    const TEngineBoard::TPieceSets& mine = board.Pieces(us);
    const TEngineBoard::TPieceSets& theirs = board.Pieces(them);
    const TBitboard all = board.AllPieces();
    const TBitboard ownPawns = mine[Pawn], theirPawns = theirs[Pawn];
    const int flip = us == Light ? 0 : 56;
    TScore score;

    for (int piece = Pawn; piece <= King; ++piece)
        for (TBitboard b = mine[piece]; b; b &= b - 1) {
            const int sq = LowestSquare(b);
            score += Material[piece];
            score += Placement.table[piece][sq ^ flip];
            phase += PhaseWeight[piece];
        }

    // Pawn structure. A passed pawn has no enemy pawn in front of it on its file or the next;
    // only such a pawn earns the bonus, and more the further it has gone.
    const int theirKing = theirs[King] ? LowestSquare(theirs[King]) : -1;
    const int ownKing = mine[King] ? LowestSquare(mine[King]) : -1;
    for (TBitboard b = ownPawns; b; b &= b - 1) {
        const int sq = LowestSquare(b), file = FileOf(sq);
        if (PawnMasks.frontFile[us][sq] & ownPawns)
            score += Doubled;
        if (!(PawnMasks.neighbourFiles[file] & ownPawns))
            score += Isolated;
        if (!(PawnMasks.passedSpan[us][sq] & theirPawns) && !(PawnMasks.frontFile[us][sq] & ownPawns)) {
            const int rank = RelativeRank(us, sq);
            score += PassedByRank[rank];
            // In the endgame the kings' distances to the square in front decide a lot.
            const int stop = us == Light ? sq - 8 : sq + 8;
            if (theirKing >= 0 && ownKing >= 0 && stop >= 0 && stop < 64)
                score.eg += rank * (5 * Distance[theirKing][stop] - 2 * Distance[ownKing][stop]) / 2;
        }
    }

    // Mobility and attacks near the enemy king; squares their pawns guard do not count.
    const TBitboard kingZone = theirKing >= 0 ? KingAttacks[theirKing] | Bit(theirKing) : 0;
    const TBitboard guarded = PawnAttacks(them, theirPawns);
    const TBitboard reachable = ~board.Occupied(us) & ~guarded;
    int attackUnits = 0, attackers = 0;
    for (int piece = Knight; piece <= Queen; ++piece)
        for (TBitboard b = mine[piece]; b; b &= b - 1) {
            const int sq = LowestSquare(b);
            TBitboard attacks = 0;
            switch (piece) {
            case Knight:
                attacks = KnightAttacks[sq];
                break;
            case Bishop:
                attacks = BishopAttacks(sq, all);
                break;
            case Rook:
                attacks = RookAttacks(sq, all);
                break;
            default:
                attacks = BishopAttacks(sq, all) | RookAttacks(sq, all);
                break;
            }
            score += MobilityStep[piece] * (CountSquares(attacks & reachable) - MobilityUsual[piece]);
            if (const TBitboard near = attacks & kingZone) {
                ++attackers;
                attackUnits += KingAttackWeight[piece] * CountSquares(near);
            }
            if (piece == Rook) {
                const TBitboard file = FileMask(FileOf(sq));
                if (!(file & ownPawns))
                    score += (file & theirPawns) ? RookHalfOpenFile : RookOpenFile;
                if (RelativeRank(us, sq) == 6)
                    score += RookSeventh;
            }
        }
    // Attacks near the king grow more dangerous the more pieces join in, with a queen; never
    // worth more than a minor piece.
    if (attackers >= 2 && mine[Queen])
        score.mg += std::min(attackUnits * attackUnits / 3, 250);

    if (CountFewSquares(mine[Bishop]) >= 2)
        score += BishopPair;

    // The own king's shelter: pawns in front of a king on a wing, in the middlegame.
    if (ownKing >= 0 && RelativeRank(us, ownKing) <= 1) {
        const int kingFile = FileOf(ownKing);
        if (kingFile <= 2 || kingFile >= 5) {
            const int first = std::max(0, kingFile - 1), last = std::min(7, kingFile + 1);
            for (int file = first; file <= last; ++file) {
                const TBitboard pawnsOnFile = ownPawns & FileMask(file);
                int best = -15; // no pawn of our own on a file next to the king
                for (TBitboard p = pawnsOnFile; p; p &= p - 1) {
                    const int advance = RelativeRank(us, LowestSquare(p)) - RelativeRank(us, ownKing);
                    best = std::max(best, advance == 1 ? 15 : advance == 2 ? 8 : 0);
                }
                score.mg += best;
            }
        }
    }
    return score;
}

} // namespace

bool HasPieces(const TEngineBoard& board, int colour)
{
    const TEngineBoard::TPieceSets& pieces = board.Pieces(colour);
    return (pieces[Knight] | pieces[Bishop] | pieces[Rook] | pieces[Queen]) != 0;
}

int MasterEvaluate(const TEngineBoard& board)
{
    int phase = 0;
    const TScore light = SideScore(board, Light, phase);
    const TScore dark = SideScore(board, Dark, phase);
    phase = std::min(phase, FullPhase);
    const int mg = light.mg - dark.mg, eg = light.eg - dark.eg;
    int score = (mg * phase + eg * (FullPhase - phase)) / FullPhase;

    // A side without pawns and with a minor piece at most cannot mate: it gets no advantage.
    for (int colour = Light; colour <= Dark; ++colour) {
        const TEngineBoard::TPieceSets& pieces = board.Pieces(colour);
        const bool winning = colour == Light ? score > 0 : score < 0;
        if (winning && !pieces[Pawn] && PieceMaterial(pieces) <= 3)
            score /= 16;
    }
    const int forSide = board.SideToMove() == Light ? score : -score;
    return forSide + Tempo;
}

} // namespace dorvalex::engine
