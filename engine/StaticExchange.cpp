/*
 * Values a move by playing out the captures on its target square. The board itself stays
 * unchanged: a local occupancy shrinks as pieces leave, and the attackers are worked out afresh
 * from it. A forward loop fills gain[] as if both sides kept taking, then a backward loop lets
 * either side stop where that pays better.
 */
#include "StaticExchange.h"

#include <algorithm>

namespace dorvalex::engine {

namespace {

constexpr int ExchangeValue[7] = {100, 320, 330, 500, 950, 20000, 0};

// Every piece of both colours that attacks sq with the given pieces standing.
TBitboard AttackersWith(const TEngineBoard& board, int sq, TBitboard occupied)
{
    const TEngineBoard::TPieceSets& light = board.Pieces(Light);
    const TEngineBoard::TPieceSets& dark = board.Pieces(Dark);
    const TBitboard diagonal = light[Bishop] | light[Queen] | dark[Bishop] | dark[Queen];
    const TBitboard straight = light[Rook] | light[Queen] | dark[Rook] | dark[Queen];
    const TBitboard attackers = (PawnAttackers[Light][sq] & light[Pawn])
        | (PawnAttackers[Dark][sq] & dark[Pawn]) | (KnightAttacks[sq] & (light[Knight] | dark[Knight]))
        | (KingAttacks[sq] & (light[King] | dark[King])) | (BishopAttacks(sq, occupied) & diagonal)
        | (RookAttacks(sq, occupied) & straight);
    // The board's piece sets still hold the pieces already traded off, so the occupancy has to
    // filter them out.
    return attackers & occupied;
}

} // namespace

int StaticExchange(const TEngineBoard& board, TMove move)
{
    const int from = MoveFrom(move), to = MoveTo(move);
    const int flags = MoveFlags(move);
    TBitboard occupied = board.AllPieces() & ~Bit(from);
    int gain[40];
    int depth = 0;
    gain[0] = (flags & FlagEnPassant) ? ExchangeValue[Pawn] : ExchangeValue[board.PieceOn(to)];
    int onSquare = board.PieceOn(from);
    if (flags & FlagPromotion) {
        gain[0] += ExchangeValue[MovePromotion(move)] - ExchangeValue[Pawn];
        onSquare = MovePromotion(move);
    }
    // The captured pawn does not stand on the target square, so it is removed separately; this may
    // open a line for a slider.
    if (flags & FlagEnPassant)
        occupied &= ~Bit(board.SideToMove() == Light ? to + 8 : to - 8);
    int side = board.Opponent();
    TBitboard attackers = AttackersWith(board, to, occupied);
    while (depth < 39) {
        const TBitboard own = attackers & board.Occupied(side);
        if (!own)
            break;
        // The least valuable attacker takes next.
        int piece = Pawn;
        while (!(own & board.Pieces(side)[piece]))
            ++piece;
        ++depth;
        // The taker's balance if the exchange ended here: retaking a queen that took a pawn gives
        // 950 - 100 = 850.
        gain[depth] = ExchangeValue[onSquare] - gain[depth - 1];
        const TBitboard taker = own & board.Pieces(side)[piece];
        // Only the lowest bit is cleared, so a second piece of the same kind can still take later.
        occupied &= ~(taker & (~taker + 1));
        attackers = AttackersWith(board, to, occupied);
        onSquare = piece;
        side ^= 1;
    }
    while (depth > 0) {
        // Stopping is weighed against taking: in the queen's case gain[0] becomes -max(-100, 850)
        // = -850.
        gain[depth - 1] = -std::max(-gain[depth - 1], gain[depth]);
        --depth;
    }
    return gain[0];
}

} // namespace dorvalex::engine
