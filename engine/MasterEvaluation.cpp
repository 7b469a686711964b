// The "Maître" level's evaluation. Everything is written from White's side (Light) and read
// for Black on the mirrored square (sq ^ 56). Each term has a middlegame and an endgame value;
// the score blends them by the pieces left (phase 24 with every piece on the board, 0 with
// kings and pawns alone).
#include "MasterEvaluation.h"

#include "MasterWeightsTuned.h"

#include <algorithm>
#include <cstdlib>

namespace dorvalex::engine {

namespace {

constexpr int PhaseWeight[6] = {0, 1, 1, 2, 4, 0};
constexpr int FullPhase = 24;
// Mobility counts the squares reached beyond a usual number, by piece.
constexpr int MobilityUsual[6] = {0, 4, 6, 6, 12, 0};

constexpr int RowOf(int sq)
{
    return sq >> 3; // 0 = rank 8
}
constexpr int FileOf(int sq)
{
    return sq & 7;
}
// Files a-d and their mirror images e-h share a weight.
constexpr int HalfFile(int file)
{
    return file < 4 ? file : 7 - file;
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

TBitboard Union(const TEngineBoard::TPieceSets& pieces)
{
    return pieces[Pawn] | pieces[Knight] | pieces[Bishop] | pieces[Rook] | pieces[Queen] | pieces[King];
}

} // namespace

struct TMasterEvaluator::TSide
{
    int us;
    const TEngineBoard::TPieceSets& mine;
    const TEngineBoard::TPieceSets& theirs;
    TBitboard all, own;
};

TMasterEvaluator::TMasterEvaluator(const TMasterWeights& weights)
    : FWeights(weights)
    , FPlacement {}
{
    const TMasterWeights& w = FWeights;
    for (int sq = 0; sq < 64; ++sq) {
        const int rank = RelativeRank(Light, sq), file = FileOf(sq), ring = Ring(sq);
        // Pawns: central pawns gain by advancing in the middlegame; every pawn in the endgame.
        if (rank >= 1 && rank <= 6) {
            const int advance = rank - 1;
            FPlacement.mg[Pawn][sq] = w.pawnFileAdvance[HalfFile(file)] * std::min(advance, 4) / 2;
            FPlacement.eg[Pawn][sq] = w.pawnEndAdvance * advance;
            if (rank == 1 && (file == 3 || file == 4))
                FPlacement.mg[Pawn][sq] = w.centrePawnAtHome; // blocks the bishops in
        }
        const int backRank = rank == 0 ? w.minorOnFirstRank : 0;
        FPlacement.mg[Knight][sq] = w.knightRing[ring].mg + backRank;
        FPlacement.eg[Knight][sq] = w.knightRing[ring].eg;
        FPlacement.mg[Bishop][sq] = w.bishopRing[ring].mg + backRank;
        FPlacement.eg[Bishop][sq] = w.bishopRing[ring].eg;
        FPlacement.mg[Rook][sq] = (file == 3 || file == 4) ? w.rookCentreFile : 0;
        FPlacement.mg[Queen][sq] = w.queenRing[ring].mg;
        FPlacement.eg[Queen][sq] = w.queenRing[ring].eg;
        // The king at home in the middlegame: on the wings behind its pawns, not in the centre.
        FPlacement.mg[King][sq] = rank == 0 ? w.kingFirstRank[HalfFile(file)]
            : rank == 1                     ? w.kingSecondRank[HalfFile(file)]
                                            : w.kingAdvanced + w.kingAdvancedPerRank * rank;
        FPlacement.eg[King][sq] = w.kingEndRing[ring];
    }
    for (int piece = Pawn; piece <= Queen; ++piece)
        for (int sq = 0; sq < 64; ++sq) {
            FPlacement.mg[piece][sq] += w.material[piece].mg;
            FPlacement.eg[piece][sq] += w.material[piece].eg;
        }
}

// Everything one colour earns, from its own side.
void TMasterEvaluator::ScoreSide(const TSide& side, int& mg, int& eg, int& phase) const
{
    const TMasterWeights& w = FWeights;
    const int us = side.us, them = us ^ 1;
    const TEngineBoard::TPieceSets& mine = side.mine;
    const TEngineBoard::TPieceSets& theirs = side.theirs;
    const TBitboard all = side.all;
    const TBitboard ownPawns = mine[Pawn], theirPawns = theirs[Pawn];
    const int flip = us == Light ? 0 : 56;
    const auto add = [&mg, &eg](TWeightPair s, int times = 1) {
        mg += s.mg * times;
        eg += s.eg * times;
    };

    for (int piece = Pawn; piece <= King; ++piece)
        for (TBitboard b = mine[piece]; b; b &= b - 1) {
            const int sq = LowestSquare(b) ^ flip;
            mg += FPlacement.mg[piece][sq];
            eg += FPlacement.eg[piece][sq];
            phase += PhaseWeight[piece];
        }

    // Pawn structure. A passed pawn has no enemy pawn in front of it on its file or the next;
    // only such a pawn earns the bonus, and more the further it has gone.
    const int theirKing = theirs[King] ? LowestSquare(theirs[King]) : -1;
    const int ownKing = mine[King] ? LowestSquare(mine[King]) : -1;
    const TBitboard ownPawnAttacks = PawnAttacks(us, ownPawns);
    for (TBitboard b = ownPawns; b; b &= b - 1) {
        const int sq = LowestSquare(b), file = FileOf(sq);
        const int rank = RelativeRank(us, sq);
        if (PawnMasks.frontFile[us][sq] & ownPawns)
            add(w.doubled);
        if (!(PawnMasks.neighbourFiles[file] & ownPawns))
            add(w.isolated);
        else if ((ownPawnAttacks & Bit(sq))
            || (PawnMasks.neighbourFiles[file] & RowMask(RowOf(sq)) & ownPawns))
            add(w.connectedByRank[rank - 1]);
        if (!(PawnMasks.passedSpan[us][sq] & theirPawns) && !(PawnMasks.frontFile[us][sq] & ownPawns)) {
            add(w.passedByRank[rank - 1]);
            // In the endgame the kings' distances to the square in front decide a lot.
            const int stop = us == Light ? sq - 8 : sq + 8;
            if (stop >= 0 && stop < 64) {
                if (all & Bit(stop))
                    add(w.passedBlocked);
                if (theirKing >= 0 && ownKing >= 0)
                    eg += rank
                        * (w.passedEnemyKingDistance * Distance[theirKing][stop]
                            - w.passedOwnKingDistance * Distance[ownKing][stop])
                        / 2;
            }
        }
    }

    // Mobility and attacks near the enemy king; squares their pawns guard do not count.
    const TBitboard kingZone = theirKing >= 0 ? KingAttacks[theirKing] | Bit(theirKing) : 0;
    const TBitboard guarded = PawnAttacks(them, theirPawns);
    const TBitboard reachable = ~side.own & ~guarded;
    add(w.threatByPawn, CountSquares(guarded & (mine[Knight] | mine[Bishop] | mine[Rook] | mine[Queen])));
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
            add(w.mobility[piece - Knight], CountSquares(attacks & reachable) - MobilityUsual[piece]);
            if (const TBitboard near = attacks & kingZone) {
                ++attackers;
                attackUnits += w.kingAttackWeight[piece - Knight] * CountSquares(near);
            }
            if (piece == Knight) {
                const int rank = RelativeRank(us, sq);
                if (rank >= 3 && rank <= 5 && (ownPawnAttacks & Bit(sq))
                    && !(PawnMasks.passedSpan[us][sq] & PawnMasks.neighbourFiles[FileOf(sq)] & theirPawns))
                    add(w.knightOutpost);
            } else if (piece == Rook) {
                const TBitboard file = FileMask(FileOf(sq));
                if (!(file & ownPawns))
                    add((file & theirPawns) ? w.rookHalfOpenFile : w.rookOpenFile);
                if (RelativeRank(us, sq) == 6)
                    add(w.rookSeventh);
            }
        }
    // Attacks near the king grow more dangerous the more pieces join in, with a queen; never
    // worth more than the cap.
    if (attackers >= 2 && mine[Queen])
        mg += std::min(attackUnits * attackUnits / std::max(1, w.kingAttackDivisor), w.kingAttackCap);

    if (CountFewSquares(mine[Bishop]) >= 2)
        add(w.bishopPair);

    // The own king's shelter: pawns in front of a king on a wing, in the middlegame.
    if (ownKing >= 0 && RelativeRank(us, ownKing) <= 1) {
        const int kingFile = FileOf(ownKing);
        if (kingFile <= 2 || kingFile >= 5) {
            const int first = std::max(0, kingFile - 1), last = std::min(7, kingFile + 1);
            for (int file = first; file <= last; ++file) {
                int best = w.shelterNone; // no pawn of our own on a file next to the king
                for (TBitboard p = ownPawns & FileMask(file); p; p &= p - 1) {
                    const int advance = RelativeRank(us, LowestSquare(p)) - RelativeRank(us, ownKing);
                    best = std::max(best, advance == 1 ? w.shelterNear : advance == 2 ? w.shelterFar : 0);
                }
                mg += best;
            }
        }
    }
}

int TMasterEvaluator::Evaluate(
    const TEngineBoard::TPieceSets& light, const TEngineBoard::TPieceSets& dark, int sideToMove) const
{
    const TBitboard lightAll = Union(light), darkAll = Union(dark);
    const TBitboard all = lightAll | darkAll;
    int lightMg = 0, lightEg = 0, darkMg = 0, darkEg = 0, phase = 0;
    ScoreSide(TSide {Light, light, dark, all, lightAll}, lightMg, lightEg, phase);
    ScoreSide(TSide {Dark, dark, light, all, darkAll}, darkMg, darkEg, phase);
    phase = std::min(phase, FullPhase);
    const int mg = lightMg - darkMg, eg = lightEg - darkEg;
    int score = (mg * phase + eg * (FullPhase - phase)) / FullPhase;

    // A side without pawns and with a minor piece at most cannot mate: it gets no advantage.
    for (int colour = Light; colour <= Dark; ++colour) {
        const TEngineBoard::TPieceSets& pieces = colour == Light ? light : dark;
        const bool winning = colour == Light ? score > 0 : score < 0;
        if (winning && !pieces[Pawn] && PieceMaterial(pieces) <= 3)
            score /= 16;
    }
    const int forSide = sideToMove == Light ? score : -score;
    return forSide + FWeights.tempo;
}

namespace {
const TMasterEvaluator InUse(TunedMasterWeights);
} // namespace

int MasterEvaluate(const TEngineBoard& board)
{
    return InUse.Evaluate(board);
}

bool HasPieces(const TEngineBoard& board, int colour)
{
    const TEngineBoard::TPieceSets& pieces = board.Pieces(colour);
    return (pieces[Knight] | pieces[Bishop] | pieces[Rook] | pieces[Queen]) != 0;
}

} // namespace dorvalex::engine
