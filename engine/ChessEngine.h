#pragma once

#include "EngineTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace dorvalex::engine {

class TEngineCore;
class TMasterSearch;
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
    // The two levels below level 1, for people who have just learnt the moves: a shallow
    // search, then a move drawn among the best (GradedChoice.h).
    static constexpr int DebutantLevel = -1;
    static constexpr int NoviceLevel = 0;
    // The ninth level, "Maître": its own search and evaluation, with no depth cap.
    static constexpr int MasterLevel = 9;
    static constexpr int MasterMaxDepth = 56;
    static constexpr int DefaultHashMegabytes = 64;
    static constexpr int MaxHashMegabytes = 4096;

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
    // MasterLevel: the "Maître" search, until stopped (ThinkMaster(0)); DebutantLevel and
    // NoviceLevel (or below): ThinkGraded; any other depth is clamped.
    void Think(int searchDepth);
    // Débutant or Novice: every allowed root move scored by a shallow search, then one of the
    // best drawn at random (GradedChoice.h). BestMove() is the move drawn, Score() the best
    // move's score. Stopped, it draws among the moves scored so far.
    void ThinkGraded(int level);
    // The random numbers of ThinkGraded start again from this seed (by default, from the
    // system's source of randomness).
    void SetRandomSeed(std::uint64_t seed);
    // The "Maître" search, one iteration per depth up to maxDepth (0: until stopped, or a
    // mate is proven, or the deepest depth it knows). With a move time in milliseconds it
    // also stops itself within that time, depth 1 always finished.
    void ThinkMaster(int maxDepth, int moveTime = 0);
    // The "Maître" search's transposition table, in megabytes (allocated at its first search).
    void SetHashSize(int megabytes);
    int HashSize() const { return FHashMegabytes; }
    // A new game: the "Maître" search forgets what it learnt.
    void NewGame();
    // The positions played before the loaded one since the last capture or pawn move, oldest
    // first, and the loaded position's count of half-moves since then (its fifty-move count):
    // the "Maître" search sees repetitions of them. Loading a position forgets them; PlayMove
    // keeps them up to date. halfMoves < 0: worked out from the positions, back to the last
    // one before a capture or a pawn move (those before it are not kept).
    void SetGameHistory(const std::vector<EnginePosition>& earlier, int halfMoves = -1);
    // The key the search gives a position (for the game history and the tests).
    static std::uint64_t PositionKey(const EnginePosition& position);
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
    bool LeavesQueenAttacked(const EngineMove& move);

    std::unique_ptr<TEngineCore> FCore;
    std::unique_ptr<TMasterSearch> FMaster; // made at the first "Maître" search
    // Which search ran last: the levels' one, "Maître" or the graded choice.
    enum class TLastSearch
    {
        Levels,
        Master,
        Graded
    };
    TLastSearch FLastSearch = TLastSearch::Levels;
    std::vector<EngineMove> FRootMoves; // the restriction of SetRootMoves
    std::mt19937_64 FRandom {std::random_device {}()};
    EngineMove FGradedMove; // of the last graded choice
    int FGradedScore = 0;
    int FGradedDepth = 0;
    std::uint64_t FGradedNodes = 0;
    int FHashMegabytes = DefaultHashMegabytes;
    std::vector<std::uint64_t> FGameKeys;
    int FGameHalfMoves = 0;
    std::function<void(const SearchInfo&)> FOnIteration;
    EngineMove FFirstAllowedMove; // of the last search, when it completed no iteration
};

} // namespace dorvalex::engine
