/*
 * Adapts the program's chess engine to the TEngineSearch interface, translating positions and
 * moves between the two sets of types. The position, root moves, history and move time are set
 * through separate calls, and Think then runs the search. The move time is only stored here until
 * Think reads it, so it has to be set beforehand.
 */
#include "ChessEngine.h"
#include "EngineSearch.h"

namespace dorvalex {

// Level values cross the interface as plain search depths without translation, so a mismatch must
// stop the build.
static_assert(TEngineSearch::MasterLevel == engine::TChessEngine::MasterLevel);
static_assert(TEngineSearch::DebutantLevel == engine::TChessEngine::DebutantLevel);
static_assert(TEngineSearch::NoviceLevel == engine::TChessEngine::NoviceLevel);

namespace {

// The program's own engine behind the engine thread's search interface.
class TBuiltInSearch final : public TEngineSearch
{
public:
    void LoadPosition(
        const std::string& placement, bool whiteToMove, unsigned castlingBits, int enPassant) override
    {
        FEngine.LoadPosition(placement.c_str(), whiteToMove, castlingBits, enPassant);
    }
    void RestrictRootMoves(const std::vector<Move>& moves) override
    {
        std::vector<engine::EngineMove> allowed;
        allowed.reserve(moves.size());
        // Only the two squares are passed on, not the promotion piece.
        for (const Move& m : moves)
            allowed.push_back({m.from, m.to});
        FEngine.SetRootMoves(allowed);
    }
    void SetGameHistory(const std::vector<GamePosition>& positions) override
    {
        std::vector<engine::EnginePosition> earlier(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const GamePosition& from = positions[i];
            engine::EnginePosition& to = earlier[i];
            // Copies at most the array's size and adds no terminating zero.
            from.placement.copy(to.placement, sizeof to.placement);
            to.whiteToMove = from.whiteToMove;
            to.castling = from.castlingBits;
            to.enPassant = from.enPassant;
        }
        FEngine.SetGameHistory(earlier);
    }
    void SetMoveTime(int milliseconds) override { FMoveTime = milliseconds; }
    void Think(int searchDepth) override
    {
        // Only the master level uses the stored move time; any other value goes to the engine as
        // the depth.
        if (searchDepth == MasterLevel)
            FEngine.ThinkMaster(0, FMoveTime);
        else
            FEngine.Think(searchDepth);
    }
    void RequestStop() override { FEngine.RequestStop(); }
    void ClearStop() override { FEngine.ClearStop(); }
    Move BestMove() const override
    {
        // The promotion piece is kept here, since the board sets its own from it before playing
        // the move.
        const engine::EngineMove m = FEngine.BestMove();
        return {m.from, m.to, m.promotion};
    }
    Move BestCompletedMove() const override
    {
        const engine::EngineMove m = FEngine.BestCompletedMove();
        return {m.from, m.to, m.promotion};
    }
    int Score() const override { return FEngine.Score(); }
    void SetDepthCallback(std::function<void(int depth)> callback) override
    {
        // An empty callback must be passed on as empty: wrapped in the lambda below it would look
        // set, and calling it would throw.
        if (!callback) {
            FEngine.SetIterationCallback({});
            return;
        }
        FEngine.SetIterationCallback(
            [callback = std::move(callback)](const engine::SearchInfo& info) { callback(info.depth); });
    }

private:
    engine::TChessEngine FEngine;
    // In milliseconds; applies until SetMoveTime is called.
    int FMoveTime = 5000;
};

} // namespace

// The class is local to this source file, so callers obtain one here and own it through the
// interface.
std::unique_ptr<TEngineSearch> MakeBuiltInSearch()
{
    return std::make_unique<TBuiltInSearch>();
}

} // namespace dorvalex
