#pragma once

#include "EngineTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dorvalex::engine {

class TEngineCore;
namespace test {
class TEngineProbe;
}

// The computer player: a position, an iterative-deepening search on the caller's thread and
// the move it found. The tables are large, so they live on the heap, allocated once here;
// a search allocates nothing. One thread may search while another calls RequestStop().
class TChessEngine
{
public:
    static constexpr int MinDepth = 1;
    static constexpr int MaxDepth = 8;

    TChessEngine(); // every table as after construction, lines all zero
    ~TChessEngine();
    TChessEngine(const TChessEngine&) = delete;
    TChessEngine& operator=(const TChessEngine&) = delete;

    // placement: 64 letters, A8 first, H1 last (' ' empty, "PNBRQKpnbrqk"); castling bits:
    // 1 WhiteKingSide, 2 WhiteQueenSide, 4 BlackKingSide, 8 BlackQueenSide; enPassant: board
    // square 1..64 or 0. A castling right whose king or rook is not at home, and an en passant
    // square that no pawn has just passed over, are dropped.
    void LoadPosition(const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant);
    void LoadPosition(const EnginePosition& position);

    // Searches the loaded position to searchDepth (clamped to 1..8), one iteration per depth,
    // until done or stopped. After a search that was not stopped BestMove() is the move found.
    void Think(int searchDepth);
    // Restricts the next searches to the root moves with these squares (every promotion of
    // an allowed pair), for a front end whose rules refuse some of the engine's moves; an
    // empty list, and loading a position, lift the restriction. A search without it is not
    // slowed by it. When none of the moves is legal, BestMove() is the empty move.
    void SetRootMoves(const std::vector<EngineMove>& moves);

    void RequestStop(); // thread-safe
    void ClearStop();
    bool StopRequested() const;

    EngineMove BestMove() const; // first move of the principal variation of the last search
    // The move to play after a search cut short (a player in a hurry, a clock): the best move
    // of the deepest iteration that ran to its end; when none did, the first legal move (of
    // those allowed by SetRootMoves). After a search that was not stopped it is BestMove().
    // The empty move only when there is no legal (allowed) move. Between searches.
    EngineMove BestCompletedMove() const;
    int CompletedDepth() const; // deepest iteration of the last search that ran to its end
    int Score() const; // score of the last completed iteration, for the side to move
    std::uint64_t Nodes() const; // AlphaBeta and Quiescence calls of the last search

    // Called after each iteration that was not stopped, on the searching thread.
    void SetIterationCallback(std::function<void(const SearchInfo&)> callback);

    // Services for front ends, between searches.
    EnginePosition Position() const; // the loaded position
    std::vector<EngineMove> LegalMoves(); // of the loaded position, in generation order
    bool PlayMove(const EngineMove& move); // plays a legal move; false changes nothing
    // Leaf counts with the engine's own generator and move routine, in total or per root move.
    // RequestStop() ends a count early: the moves counted so far are reported, the total is short.
    std::uint64_t Perft(int depth);
    std::uint64_t PerftDivide(
        int depth, const std::function<void(const EngineMove&, std::uint64_t)>& perMove);
    bool PerftComplete() const; // false when the move stack was too small for the last count

private:
    friend class test::TEngineProbe; // tests that look inside

    EngineMove FirstAllowedMove();

    std::unique_ptr<TEngineCore> FCore;
    EngineMove FFirstAllowedMove; // of the last search, when it completed no iteration
};

} // namespace dorvalex::engine
