/*
 * Puts one interface over three ways of choosing a move: the core's search to a given depth, the
 * master search, and a graded choice that draws among separately scored moves. Think selects one,
 * FLastSearch records it, and the result getters read from the search recorded there. All three
 * work on the same FCore, which holds the board, the root move restriction and the stop flag.
 * Loading a position drops the root moves and the game history, so both have to be set after it
 * and before thinking.
 */
#include "ChessEngine.h"

#include "EngineCore.h"
#include "GradedChoice.h"
#include "MasterSearch.h"

#include <algorithm>

namespace dorvalex::engine {

namespace {

EngineMove ToEngineMove(TMove m)
{
    return TEngineCore::ToEngineMove(m);
}

} // namespace

TChessEngine::TChessEngine()
    : FCore(std::make_unique<TEngineCore>())
{ }

// Defined here, where the includes make TEngineCore and TMasterSearch complete types, as
// unique_ptr needs to delete them.
TChessEngine::~TChessEngine() = default;

void TChessEngine::LoadPosition(
    const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant)
{
    FCore->LoadPosition(placement64, whiteToMove, castlingBits, enPassant);
    // Restrictions and history belong to the position being replaced. PlayMove relies on this
    // reset and puts its updated history back afterwards.
    FCore->SetRootMoves(nullptr, 0);
    FRootMoves.clear();
    FGameKeys.clear();
    FGameHalfMoves = 0;
}

void TChessEngine::LoadPosition(const EnginePosition& position)
{
    LoadPosition(position.placement, position.whiteToMove, position.castling, position.enPassant);
}

void TChessEngine::Think(int searchDepth)
{
    // Tested first, so MasterLevel reaches the master search wherever its value lies relative to
    // NoviceLevel.
    if (searchDepth == MasterLevel) {
        ThinkMaster(0);
        return;
    }
    if (searchDepth <= NoviceLevel) {
        ThinkGraded(searchDepth);
        return;
    }
    FLastSearch = TLastSearch::Levels;
    FCore->SetIterationCallback(FOnIteration);
    FCore->Think(searchDepth);
    // Stopped before any iteration ended: a move must still be at hand for a player who
    // cannot wait. Searches that ran pay nothing for it.
    FFirstAllowedMove = {};
    if (FCore->CompletedDepth() == 0)
        FFirstAllowedMove = FirstAllowedMove();
}

void TChessEngine::ThinkMaster(int maxDepth, int moveTime)
{
    // Created on first use, so an engine that never plays at this level does not pay for the
    // table. Until then SetHashSize only stores the size.
    if (!FMaster) {
        FMaster = std::make_unique<TMasterSearch>(*FCore);
        FMaster->SetHashSize(FHashMegabytes);
    }
    FLastSearch = TLastSearch::Master;
    // Handed over before each search, because SetGameHistory, PlayMove and LoadPosition change
    // only the engine's own copy.
    FMaster->SetGameHistory(FGameKeys, FGameHalfMoves);
    FMaster->SetIterationCallback(FOnIteration);
    FMaster->Think(maxDepth, moveTime);
    FFirstAllowedMove = {};
    if (FMaster->CompletedDepth() == 0)
        FFirstAllowedMove = FirstAllowedMove();
}

// Scores each candidate with a search of its own, then lets PickGraded draw one from the scores,
// the level's settings and a random number. The outcome is kept in the FGraded fields, since the
// core only knows about the last single-move search.
void TChessEngine::ThinkGraded(int level)
{
    const GradedSettings settings = GradedSettingsFor(level);
    FLastSearch = TLastSearch::Graded;
    FGradedMove = {};
    FGradedScore = 0;
    FGradedDepth = 0;
    FGradedNodes = 0;
    FFirstAllowedMove = {};
    // One candidate per pair of squares: the search scoring it picks the promotion.
    std::vector<EngineMove> moves;
    for (const EngineMove& move : LegalMoves()) {
        const bool known = std::any_of(moves.begin(), moves.end(),
            [&move](const EngineMove& m) { return m.from == move.from && m.to == move.to; });
        if (!known && FCore->RootMoveAllowed(move))
            moves.push_back(move);
    }
    // Each move alone at the root: the restricted search gives its exact score.
    std::vector<GradedCandidate> candidates;
    // Without this, each of the single-move searches would report its own iterations. The one
    // report for the whole choice is made at the end.
    FCore->SetIterationCallback({});
    for (const EngineMove& move : moves) {
        FCore->SetRootMoves(&move, 1);
        FCore->Think(settings.depth);
        // Added before the stop test, so the work of an interrupted search still counts.
        FGradedNodes += FCore->Nodes();
        // The interrupted move gets no candidate entry, as its score may be incomplete. The draw
        // still takes place among the moves already scored.
        if (FCore->StopRequested())
            break;
        const EngineMove played = FCore->BestMove();
        candidates.push_back({played, FCore->Score(), LeavesQueenAttacked(played)});
    }
    // Puts back the caller's restriction, which the loop overwrote. This has to come before
    // FirstAllowedMove, which consults it.
    FCore->SetRootMoves(FRootMoves.data(), int(FRootMoves.size()));
    const int drawn = PickGraded(candidates, settings, FRandom());
    // Nothing could be drawn, for instance when the stop came during the first search.
    // FGradedDepth stays 0, which makes BestCompletedMove return the fallback.
    if (drawn < 0) {
        FFirstAllowedMove = FirstAllowedMove();
        return;
    }
    FGradedMove = candidates[std::size_t(drawn)].move;
    FGradedDepth = settings.depth;
    // The score reported is that of the best candidate, not of the move drawn: with scores 30, -20
    // and -150 and the last one drawn, it is 30.
    FGradedScore = std::max_element(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.score < b.score;
    })->score;
    if (FOnIteration && !FCore->StopRequested())
        FOnIteration(SearchInfo {FGradedDepth, FGradedScore, FGradedNodes, &FGradedMove, 1});
}

// Finds the move in the generated list, plays it, tests the mover's queens and takes it back. A
// move that is not found or not legal gives false.
bool TChessEngine::LeavesQueenAttacked(const EngineMove& move)
{
    TEngineCore& core = *FCore;
    core.MakeRoot();
    core.GenerateMoves();
    for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i) {
        const TMove m = core.MoveAt(i);
        if (ToEngineMove(m) != move || !core.MakeMove(m))
            continue;
        bool attacked = false;
        // After MakeMove the mover is the opponent of the side to move. Clearing the lowest bit
        // each time visits every queen, so a second one from a promotion is tested too.
        for (TBitboard queens = core.Pieces(core.Opponent())[Queen]; queens; queens &= queens - 1)
            attacked = attacked || core.IsAttacked(LowestSquare(queens), core.SideToMove());
        core.UnmakeMove();
        return attacked;
    }
    return false;
}

void TChessEngine::SetRandomSeed(std::uint64_t seed)
{
    // The same seed followed by the same calls repeats the draws: ThinkGraded takes one number
    // each time, even with no candidates.
    FRandom.seed(seed);
}

void TChessEngine::SetHashSize(int megabytes)
{
    // A request of 0 or less becomes 1 megabyte.
    FHashMegabytes = std::clamp(megabytes, 1, MaxHashMegabytes);
    if (FMaster)
        FMaster->SetHashSize(FHashMegabytes);
}

void TChessEngine::NewGame()
{
    if (FMaster)
        FMaster->Clear();
}

// Loads a separate board, so the position held by the core is left alone.
std::uint64_t TChessEngine::PositionKey(const EnginePosition& position)
{
    // The board as the search would load it: rights and en passant squares it would drop
    // do not count.
    auto board = std::make_unique<TEngineBoard>();
    board->LoadPosition(position.placement, position.whiteToMove, position.castling, position.enPassant);
    return board->Key();
}

// Expects the earlier positions oldest first, without the current one. A negative halfMoves asks
// for the count to be worked out here; otherwise the number is taken as given and every position
// is kept.
void TChessEngine::SetGameHistory(const std::vector<EnginePosition>& earlier, int halfMoves)
{
    FGameKeys.clear();
    std::size_t first = 0;
    if (halfMoves < 0) {
        // Back to the last capture or pawn move: only those change the number of pieces or
        // the pawns' squares.
        const auto reversible = [](const EnginePosition& a, const EnginePosition& b) {
            int piecesA = 0, piecesB = 0;
            for (int s = 0; s < 64; ++s) {
                const char x = a.placement[s], y = b.placement[s];
                piecesA += x != ' ' && x != 0;
                piecesB += y != ' ' && y != 0;
                // A promotion is caught here as well, because the pawn disappears from its square.
                if ((x == 'P' || x == 'p' || y == 'P' || y == 'p') && x != y)
                    return false;
            }
            return piecesA == piecesB;
        };
        EnginePosition next = FCore->Position();
        first = earlier.size();
        // Compares neighbours backwards from the current position. With 10 earlier positions and a
        // capture between indexes 5 and 6, first stops at 6 and halfMoves becomes 4.
        while (first > 0 && reversible(earlier[first - 1], next))
            next = earlier[--first];
        halfMoves = int(earlier.size() - first);
    }
    for (std::size_t i = first; i < earlier.size(); ++i)
        FGameKeys.push_back(PositionKey(earlier[i]));
    FGameHalfMoves = halfMoves;
}

// Gives an empty move when there is no legal move or the restriction rules them all out.
EngineMove TChessEngine::FirstAllowedMove()
{
    for (const EngineMove& move : LegalMoves())
        if (FCore->RootMoveAllowed(move))
            return move;
    return {};
}

EngineMove TChessEngine::BestCompletedMove() const
{
    if (CompletedDepth() == 0)
        return FFirstAllowedMove;
    switch (FLastSearch) {
    case TLastSearch::Master:
        return TEngineCore::ToEngineMove(FMaster->CompletedMove());
    case TLastSearch::Graded:
        return FGradedMove;
    case TLastSearch::Levels:
        break;
    }
    return FCore->CompletedMove();
}

int TChessEngine::CompletedDepth() const
{
    switch (FLastSearch) {
    case TLastSearch::Master:
        // FMaster exists here, since only ThinkMaster records this kind of search, after creating
        // it.
        return FMaster->CompletedDepth();
    case TLastSearch::Graded:
        return FGradedDepth;
    case TLastSearch::Levels:
        break;
    }
    return FCore->CompletedDepth();
}
void TChessEngine::SetRootMoves(const std::vector<EngineMove>& moves)
{
    // The copy lets ThinkGraded restore the list after narrowing the core to one move at a time.
    FRootMoves = moves;
    FCore->SetRootMoves(moves.data(), int(moves.size()));
}
void TChessEngine::RequestStop()
{
    FCore->RequestStop();
}
void TChessEngine::ClearStop()
{
    FCore->ClearStop();
}
bool TChessEngine::StopRequested() const
{
    return FCore->StopRequested();
}
EngineMove TChessEngine::BestMove() const
{
    switch (FLastSearch) {
    case TLastSearch::Master: // the move of the last iteration it finished
        // Gives an empty move when no iteration finished, whereas BestCompletedMove falls back on
        // the first allowed move.
        return FMaster->CompletedDepth() > 0 ? TEngineCore::ToEngineMove(FMaster->CompletedMove())
                                             : EngineMove {};
    case TLastSearch::Graded:
        return FGradedMove;
    case TLastSearch::Levels:
        break;
    }
    return FCore->BestMove();
}
int TChessEngine::Score() const
{
    switch (FLastSearch) {
    case TLastSearch::Master:
        return FMaster->Score();
    case TLastSearch::Graded:
        return FGradedScore;
    case TLastSearch::Levels:
        break;
    }
    return FCore->Score();
}
std::uint64_t TChessEngine::Nodes() const
{
    switch (FLastSearch) {
    case TLastSearch::Master:
        return FMaster->Nodes();
    case TLastSearch::Graded:
        return FGradedNodes;
    case TLastSearch::Levels:
        break;
    }
    return FCore->Nodes();
}

void TChessEngine::SetIterationCallback(std::function<void(const SearchInfo&)> callback)
{
    // Only stored here; the searches receive it when they start.
    FOnIteration = std::move(callback);
}

EnginePosition TChessEngine::Position() const
{
    return FCore->Position();
}

std::vector<EngineMove> TChessEngine::LegalMoves()
{
    TEngineCore& core = *FCore;
    core.MakeRoot();
    core.GenerateMoves();
    std::vector<EngineMove> moves;
    for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i) {
        // The generated list can hold moves that MakeMove refuses as illegal. A refused move needs
        // no UnmakeMove; an accepted one is taken back before the next is tried.
        if (core.MakeMove(core.MoveAt(i))) {
            core.UnmakeMove();
            moves.push_back(ToEngineMove(core.MoveAt(i)));
        }
    }
    return moves;
}

// Returns false and leaves position and history unchanged when the move is not legal. On success
// the root move restriction is gone too, because the new position is loaded afresh.
bool TChessEngine::PlayMove(const EngineMove& move)
{
    TEngineCore& core = *FCore;
    core.MakeRoot();
    core.GenerateMoves();
    for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i) {
        if (ToEngineMove(core.MoveAt(i)) != move)
            continue;
        if (!core.MakeMove(core.MoveAt(i)))
            return false;
        // The position reached becomes the new root, exactly as if it had been loaded; the
        // game's history remembers the one left, until a capture or a pawn move.
        const bool irreversible = (MoveFlags(core.MoveAt(i)) & (FlagCapture | FlagPawn)) != 0;
        // The history needs the key of the position before the move, so the move is taken back,
        // the key read and the move made again.
        core.UnmakeMove();
        const std::uint64_t left = core.Key();
        core.MakeMove(core.MoveAt(i));
        // Moved out of the way because LoadPosition clears the member.
        std::vector<std::uint64_t> keys = std::move(FGameKeys);
        // After a count of 3, a quiet knight move gives 4 and adds a key, while a pawn move gives
        // 0 and empties the list.
        const int halfMoves = irreversible ? 0 : FGameHalfMoves + 1;
        if (irreversible)
            keys.clear();
        else
            keys.push_back(left);
        const EnginePosition next = Position();
        LoadPosition(next);
        FGameKeys = std::move(keys);
        FGameHalfMoves = halfMoves;
        return true;
    }
    return false;
}

std::uint64_t TChessEngine::Perft(int depth)
{
    return PerftDivide(depth, {});
}

bool TChessEngine::PerftComplete() const
{
    // Speaks of the latest count, since PerftDivide clears the mark before it starts.
    return !FCore->PerftShort();
}

std::uint64_t TChessEngine::PerftDivide(
    int depth, const std::function<void(const EngineMove&, std::uint64_t)>& perMove)
{
    TEngineCore& core = *FCore;
    // A depth of 0 or less counts as 1, and the upper limit keeps the walk below MaxPly.
    depth = std::clamp(depth, 1, TEngineCore::MaxPly - 1);
    core.MakeRoot();
    core.ClearPerftShort();
    core.GenerateMoves();
    std::uint64_t total = 0;
    for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i) {
        const TMove m = core.MoveAt(i);
        if (!core.MakeMove(m))
            continue;
        // At depth 1 each legal move is itself one leaf.
        const std::uint64_t count = depth == 1 ? 1 : core.PerftFromHere(depth - 1);
        core.UnmakeMove();
        // The count of an interrupted subtree is left out of the total and not reported. The move
        // has already been taken back, so the board is at the root again.
        if (core.StopRequested())
            break;
        total += count;
        if (perMove)
            perMove(ToEngineMove(m), count);
    }
    return total;
}

} // namespace dorvalex::engine
