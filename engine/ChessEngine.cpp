#include "ChessEngine.h"

#include "EngineCore.h"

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

TChessEngine::~TChessEngine() = default;

void TChessEngine::LoadPosition(
    const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant)
{
    FCore->LoadPosition(placement64, whiteToMove, castlingBits, enPassant);
    FCore->SetRootMoves(nullptr, 0);
}

void TChessEngine::LoadPosition(const EnginePosition& position)
{
    LoadPosition(position.placement, position.whiteToMove, position.castling, position.enPassant);
}

void TChessEngine::Think(int searchDepth)
{
    FCore->Think(searchDepth);
    // Stopped before any iteration ended: a move must still be at hand for a player who
    // cannot wait. Searches that ran pay nothing for it.
    FFirstAllowedMove = {};
    if (FCore->CompletedDepth() == 0)
        FFirstAllowedMove = FirstAllowedMove();
}

EngineMove TChessEngine::FirstAllowedMove()
{
    for (const EngineMove& move : LegalMoves())
        if (FCore->RootMoveAllowed(move))
            return move;
    return {};
}

EngineMove TChessEngine::BestCompletedMove() const
{
    return FCore->CompletedDepth() > 0 ? FCore->CompletedMove() : FFirstAllowedMove;
}

int TChessEngine::CompletedDepth() const
{
    return FCore->CompletedDepth();
}
void TChessEngine::SetRootMoves(const std::vector<EngineMove>& moves)
{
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
    return FCore->BestMove();
}
int TChessEngine::Score() const
{
    return FCore->Score();
}
std::uint64_t TChessEngine::Nodes() const
{
    return FCore->Nodes();
}

void TChessEngine::SetIterationCallback(std::function<void(const SearchInfo&)> callback)
{
    FCore->SetIterationCallback(std::move(callback));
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
        if (core.MakeMove(core.MoveAt(i))) {
            core.UnmakeMove();
            moves.push_back(ToEngineMove(core.MoveAt(i)));
        }
    }
    return moves;
}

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
        // The position reached becomes the new root, exactly as if it had been loaded.
        const EnginePosition next = Position();
        LoadPosition(next);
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
    return !FCore->PerftShort();
}

std::uint64_t TChessEngine::PerftDivide(
    int depth, const std::function<void(const EngineMove&, std::uint64_t)>& perMove)
{
    TEngineCore& core = *FCore;
    depth = std::clamp(depth, 1, TEngineCore::MaxPly - 1);
    core.MakeRoot();
    core.ClearPerftShort();
    core.GenerateMoves();
    std::uint64_t total = 0;
    for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i) {
        const TMove m = core.MoveAt(i);
        if (!core.MakeMove(m))
            continue;
        const std::uint64_t count = depth == 1 ? 1 : core.PerftFromHere(depth - 1);
        core.UnmakeMove();
        if (core.StopRequested())
            break;
        total += count;
        if (perMove)
            perMove(ToEngineMove(m), count);
    }
    return total;
}

} // namespace dorvalex::engine
