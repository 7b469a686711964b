#pragma once

#include "ChessEngine.h"
#include "EngineCore.h"
#include "TranspositionTable.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace dorvalex::engine {

// The search of the "Maître" level, beside the eight levels' search and sharing only their
// board and move generators. Iterative deepening with aspiration windows over a principal
// variation search: transposition table, null-move pruning (not in check, not in pawn
// endings), late-move reductions, reverse futility and futility pruning near the leaves,
// killer and history ordering, check extensions, draws by repetition (the game's earlier
// positions included) and by the fifty-move rule, mate scores by distance. It has no depth
// cap of its own: the caller's stop flag, or the depth it is given, ends it. It allocates
// only when its table is sized.
class TMasterSearch
{
public:
    // The board's ply arrays leave room for the quiescence beyond.
    static constexpr int MaxDepth = TChessEngine::MasterMaxDepth;
    static constexpr int Mate = TEngineCore::Infinity;

    explicit TMasterSearch(TEngineCore& core);

    void SetHashSize(int megabytes) { FTable.Resize(megabytes); }
    int HashSize() const { return FTable.Megabytes(); }
    // Forgets what was learnt (table, history): a new game.
    void Clear();
    // The keys of the positions played before the root, oldest first, and the root's
    // half-moves since the last capture or pawn move.
    void SetGameHistory(const std::vector<std::uint64_t>& keys, int halfMoves);

    // Searches the core's loaded position, one iteration per depth up to maxDepth (0: as deep
    // as the stop flag allows), only the root moves the core allows. With a move time (ms,
    // 0: none) it starts no depth past half of it and stops at its end, once depth 1 is done.
    void Think(int maxDepth, int moveTime = 0);

    int CompletedDepth() const { return FCompletedDepth; }
    TMove CompletedMove() const { return FCompletedMove; }
    int Score() const { return FScore; }
    std::uint64_t Nodes() const { return FNodes; }
    bool RootMoveFound() const { return FRootMoveFound; }
    void SetIterationCallback(std::function<void(const SearchInfo&)> callback)
    {
        FOnIteration = std::move(callback);
    }

    // For tests: the static score of the loaded position and the table itself.
    int Evaluate() const;
    TTranspositionTable& Table() { return FTable; }

private:
    static constexpr int MaxPly = TEngineBoard::MaxPly;
    static constexpr int MaxMoves = 256;

    int RootSearch(int alpha, int beta, int depth);
    int Search(int alpha, int beta, int depth, bool allowNull);
    int Quiescence(int alpha, int beta);
    bool IsDraw(int ply) const;
    bool Stopped();
    // Generates the node's moves into its list and gives each its ordering score.
    int OrderedMoves(int ply, bool quiescent, TMove ttMove);
    TMove PickMove(int ply, int i, int count);
    void UpdatePv(int ply, TMove m);
    void RewardQuiet(int ply, TMove m, int depth, const TMove* tried, int triedCount);

    TEngineCore& FCore;
    TTranspositionTable FTable;
    std::vector<std::uint64_t> FGameKeys;
    int FRootHalfMoves = 0;

    TMove FMoves[MaxPly][MaxMoves];
    int FScores[MaxPly][MaxMoves];
    TMove FPv[MaxPly][MaxPly];
    int FPvLength[MaxPly];
    TMove FKillers[MaxPly][2];
    int FHistory[2][64][64];
    std::uint64_t FKeys[MaxPly + 1];
    bool FNullMove[MaxPly + 1]; // the move from this ply to the next was a null move

    std::uint64_t FNodes = 0;
    bool FStopped = false;
    bool FTimed = false;
    std::chrono::steady_clock::time_point FDeadline;
    int FScore = 0;
    int FCompletedDepth = 0;
    TMove FCompletedMove = 0;
    bool FRootMoveFound = true;
    std::function<void(const SearchInfo&)> FOnIteration;
    EngineMove FReportedPv[MaxPly];
};

} // namespace dorvalex::engine
