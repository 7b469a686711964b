#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dorvalex {

// The search the engine thread runs. The built-in engine is the usual one; a board can be
// given another (for instance a scripted one) through its constructor.
class TEngineSearch
{
public:
    struct Move
    {
        int from = 0; // A8 = 1 ... H1 = 64, 0 = none
        int to = 0;
        char promotion = 0; // 'q', 'r', 'b' or 'n' when a pawn is promoted, else 0

        // The board names its moves by their squares: a promotion is one move whatever the piece.
        bool operator==(const Move& o) const { return from == o.from && to == o.to; }
    };

    // A position of the game, as LoadPosition takes it.
    struct GamePosition
    {
        std::string placement;
        bool whiteToMove = true;
        unsigned castlingBits = 0;
        int enPassant = 0;
    };

    // The search depth that asks for the "Maître" search, which keeps to its move time.
    static constexpr int MasterLevel = 9;
    // The two levels below depth 1, for beginners: a shallow search, then a move drawn
    // among the best.
    static constexpr int DebutantLevel = -1;
    static constexpr int NoviceLevel = 0;

    virtual ~TEngineSearch() = default;

    // placement: 64 letters A8..H1; castling bits 1 WK, 2 WQ, 4 BK, 8 BQ; enPassant 0 or 1..64.
    virtual void LoadPosition(
        const std::string& placement, bool whiteToMove, unsigned castlingBits, int enPassant)
        = 0;
    // Only these root moves may be chosen (empty: any), until the next LoadPosition. A
    // search that cannot restrict itself may ignore it: the board then plays an acceptable
    // move of its own choosing.
    virtual void RestrictRootMoves(const std::vector<Move>&) { }
    // The positions of the game before the loaded one, oldest first, so that the search can
    // see repetitions; until the next LoadPosition. A search that does not look may ignore it.
    virtual void SetGameHistory(const std::vector<GamePosition>&) { }
    // The thinking time of a search with no depth of its own ("Maître"), in milliseconds.
    virtual void SetMoveTime(int) { }
    // Blocking search on the calling thread; returns when done or stopped.
    virtual void Think(int searchDepth) = 0;
    // Thread-safe: may be called from any thread while Think runs.
    virtual void RequestStop() = 0;
    virtual void ClearStop() = 0;
    virtual Move BestMove() const = 0;
    // After a search stopped to play at once: the best move of the deepest iteration that
    // ran to its end, or the first legal move when none did. A search that keeps no such
    // move answers its BestMove().
    virtual Move BestCompletedMove() const { return BestMove(); }
    // The score of the last search for the side to move, in hundredths of a pawn (a mate
    // scores far beyond any material); 0 for a search that gives none.
    virtual int Score() const { return 0; }
    // Called on the searching thread each time the search has completed one more depth
    // (empty: none). A search that does not report its depths may ignore it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink, as the overrides take it
    virtual void SetDepthCallback(std::function<void(int depth)>) { }
};

// The program's own alpha-beta engine.
std::unique_ptr<TEngineSearch> MakeBuiltInSearch();

} // namespace dorvalex
