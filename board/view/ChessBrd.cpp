// TChessBrd: construction, properties and the hand-off with the engine thread.
#include "ChessBrd.h"

#include "ChessThread.h"
#include "OpeningBook.h"
#include "ReentryGuard.h"

#include <QEvent>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace dorvalex {

namespace {

Square ToSquare(int value)
{
    return value >= A8 && value <= H1 ? static_cast<Square>(value) : None;
}

// The position to search has stood before in the game.
bool SeenBefore(const TChessThread::Job& job)
{
    return std::any_of(job.history.begin(), job.history.end(), [&job](const TEngineSearch::GamePosition& p) {
        return p.placement == job.placement && p.whiteToMove == job.whiteToMove
            && p.castlingBits == job.castlingBits && p.enPassant == job.enPassant;
    });
}

} // namespace

TChessBrd::TChessBrd(QWidget* parent)
    : TChessBrd(parent, MakeBuiltInSearch())
{ }

TChessBrd::TChessBrd(QWidget* parent, std::unique_ptr<TEngineSearch> search)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    FLineStyle = QPen(QColor(0, 0, 0), 1, Qt::SolidLine);
    FCoordFont = QFont(QStringLiteral("Arial"));
    FCoordFont.setPointSize(7);
    resize(368, 368);
    LoadDefaultPieceSet();
    BuildPieceImages();

    if (search)
        FEngine = std::make_unique<TChessThread>(
            std::move(search),
            [this](const TChessThread::Job& job, const TEngineSearch::Move& move) {
                {
                    TReentryGuard playing(FPlayingEngineMove);
                    DeliverEngineMove(job.placement, job.whiteToMove, !job.rootMoves.empty(), move);
                }
                // Thinking ends once the move has been played, unless the computer thinks again.
                ShowThinking(FEngine->Thinking());
            },
            [this](const TChessThread::Job&, int depth) {
                if (OnSearchDepth)
                    OnSearchDepth(*this, depth);
            });

    FTimer.setInterval(500);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { CheckCustomEngine(); });
}

TChessBrd::~TChessBrd()
{
    FTimer.stop();
    // Ends the engine thread; a move it had already handed over is dropped with it.
    FEngine.reset();
}

// --- Engine --------------------------------------------------------------------------------------

void TChessBrd::SetComputerPlaysWhite(bool value)
{
    StopThinking();
    FComputerPlaysWhite = value;
    ResumeThinking();
}

void TChessBrd::SetComputerPlaysBlack(bool value)
{
    StopThinking();
    FComputerPlaysBlack = value;
    ResumeThinking();
}

bool TChessBrd::Thinking() const
{
    return FEngine && FEngine->Thinking();
}

void TChessBrd::SetThinkingPriority(TThreadPriority value)
{
    FThinkingPriority = value;
    if (FEngine)
        FEngine->SetPriority(value);
}

void TChessBrd::SetSearchDepth(int value)
{
    FSearchDepth = std::clamp(value, TEngineSearch::DebutantLevel, 8);
}

void TChessBrd::SetMasterMoveTime(int milliseconds)
{
    FMasterMoveTime = std::clamp(milliseconds, 100, 60000);
}

bool TChessBrd::SetOpeningBook(const QString& path)
{
    FOpeningBook.reset();
    if (path.isEmpty())
        return true;
    auto book = std::make_unique<engine::TOpeningBook>();
    if (!book->Open(QFile::encodeName(path).toStdString()))
        return false;
    FOpeningBook = std::move(book);
    if (!FBookRandom)
        FBookRandom = std::make_unique<std::mt19937_64>(std::random_device {}());
    return true;
}

std::optional<TEngineSearch::Move> TChessBrd::BookMove(const std::vector<std::pair<Square, Square>>& legal)
{
    if (!FOpeningBook)
        return std::nullopt;
    engine::EnginePosition position;
    const std::string placement = Position();
    std::copy_n(placement.begin(), std::min<std::size_t>(placement.size(), 64), position.placement);
    position.whiteToMove = WhiteToMove();
    position.castling = EngineCastlingBits();
    position.enPassant = EnPassant();
    std::vector<engine::TOpeningBook::Entry> entries = FOpeningBook->Entries(position);
    // A damaged book may hold moves the rules do not allow here: they are never played.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                      [&legal](const engine::TOpeningBook::Entry& entry) {
                          return std::find(legal.begin(), legal.end(),
                                     std::pair {ToSquare(entry.move.from), ToSquare(entry.move.to)})
                              == legal.end();
                      }),
        entries.end());
    const std::optional<engine::EngineMove> move = engine::TOpeningBook::Pick(entries, (*FBookRandom)());
    if (!move)
        return std::nullopt;
    return TEngineSearch::Move {move->from, move->to, move->promotion};
}

bool TChessBrd::IsComputersTurn() const
{
    return (FComputerPlaysWhite && WhiteToMove()) || (FComputerPlaysBlack && !WhiteToMove());
}

void TChessBrd::StopEngine()
{
    // Every change of the position stops the engine first: a picked piece is forgotten.
    ClearSelection();
    FStopSearch = true;
    if (FEngine)
        FEngine->Stop();
    ShowThinking(false);
}

void TChessBrd::WakeEngine()
{
    if (FCustomEngine) {
        AskCustomEngine();
        return;
    }
    FStopSearch = false;
    StartEngineSearch();
}

unsigned TChessBrd::EngineCastlingBits() const
{
    // Only rights whose king and rook still stand on their home squares: the board refuses
    // any other castling, so the engine must not consider it.
    const CastleSet rights = CastlingAllowed();
    CastleSet usable;
    if (Piece(E1) == 'K') {
        if (rights.Contains(WhiteKingSide) && Piece(H1) == 'R')
            usable.Include(WhiteKingSide);
        if (rights.Contains(WhiteQueenSide) && Piece(A1) == 'R')
            usable.Include(WhiteQueenSide);
    }
    if (Piece(E8) == 'k') {
        if (rights.Contains(BlackKingSide) && Piece(H8) == 'r')
            usable.Include(BlackKingSide);
        if (rights.Contains(BlackQueenSide) && Piece(A8) == 'r')
            usable.Include(BlackQueenSide);
    }
    return usable.Bits();
}

void TChessBrd::StartEngineSearch(std::vector<TEngineSearch::Move> rootMoves)
{
    // When the computer is not to move, or has no move the board would accept (mate,
    // stalemate, a repeated position), the engine sleeps until woken again.
    if (!FEngine || !IsComputersTurn() || !HasLegalMove())
        return;
    FHurried = false;
    TChessThread::Job job;
    job.placement = Position();
    job.whiteToMove = WhiteToMove();
    job.castlingBits = EngineCastlingBits();
    job.enPassant = EnPassant();
    job.searchDepth = FMasterLevel ? TEngineSearch::MasterLevel : FSearchDepth;
    job.moveTime = FMasterMoveTime;
    job.priority = FThinkingPriority;
    // The positions played before this one, for the engine's repetition test.
    int number = FirstMove();
    bool white = FirstWhite();
    while (number < CurrentMove() || (number == CurrentMove() && white != WhiteToMove())) {
        const MoveInfo slot = GetMoveInfo(number, white);
        if (slot.Position.size() == 64)
            job.history.push_back({slot.Position, white, slot.Castling.Bits(), int(slot.EnPassant)});
        if (!white)
            ++number;
        white = !white;
    }
    job.rootMoves = std::move(rootMoves);
    // A forced move is played without thinking: a search would find the same move. A lone
    // pawn move to the last rank is four moves, one per piece: the engine chooses.
    const std::vector<std::pair<Square, Square>> legal = LegalMoves();
    const auto promotes = [this](Square from, Square to) {
        const char piece = Piece(from);
        return (piece == 'P' || piece == 'p') && (RankOf(to) == 8 || RankOf(to) == 1);
    };
    if (legal.size() == 1 && !promotes(legal.front().first, legal.front().second))
        job.onlyMove = {legal.front().first, legal.front().second};
    // In the opening book, a book move is played as a forced one is: without a search. A
    // search restricted after a refused move is never answered from the book, nor a position
    // the game has already seen: there book moves may lead round in a circle, to a draw by
    // repetition that no search chose.
    else if (job.rootMoves.empty() && !SeenBefore(job)) {
        if (const std::optional<TEngineSearch::Move> bookMove = BookMove(legal))
            job.onlyMove = *bookMove;
    }
    FEngine->Start(job);
    ShowThinking(true);
}

void TChessBrd::ShowThinking(bool thinking)
{
    if (thinking == FThinkingShown)
        return;
    FThinkingShown = thinking;
    if (OnThinkingChanged)
        OnThinkingChanged(*this, thinking);
}

void TChessBrd::DeliverEngineMove(
    const std::string& searchedPlacement, bool searchedWhiteToMove, bool restricted, TEngineSearch::Move move)
{
    // The move of a search on another position (changed without a stop) is dropped.
    if (searchedPlacement != Position() || searchedWhiteToMove != WhiteToMove())
        return;
    // A promoting pawn becomes the piece the engine chose (the board's last promotion piece
    // is what its promotion event hands on; the computer's side leaves it alone).
    if (move.promotion != 0)
        SetPromotionPiece(move.promotion);
    if (ExecuteMove(ToSquare(move.from), ToSquare(move.to))) {
        EnginePassDone();
        return;
    }
    // The board refuses the engine's choice: here its rules and the engine's differ. The
    // computer still moves while the board accepts any move: the engine chooses again among
    // those, and should it find none of them playable, the first of them is played.
    const std::vector<std::pair<Square, Square>> acceptable = LegalMoves();
    if (acceptable.empty())
        return; // mate, stalemate or a repeated position: the engine rests
    // In a hurry the computer does not think again: the first acceptable move is played.
    if (!restricted && !FHurried) {
        std::vector<TEngineSearch::Move> rootMoves;
        rootMoves.reserve(acceptable.size());
        for (const auto& [moveFrom, moveTo] : acceptable)
            rootMoves.push_back({moveFrom, moveTo});
        StartEngineSearch(std::move(rootMoves));
        return;
    }
    if (ExecuteMove(acceptable.front().first, acceptable.front().second))
        EnginePassDone();
}

void TChessBrd::PlayNow()
{
    if (!FEngine || !FEngine->Thinking())
        return;
    FHurried = true;
    FEngine->PlayNow();
}

void TChessBrd::EnginePassDone()
{
    if (!FStopSearch)
        ResumeThinking();
}

void TChessBrd::AskCustomEngine()
{
    // The handler may pump messages, and every message asks the outside engine again.
    if (FAskingCustomEngine || FStopRequested || !IsComputersTurn() || !OnCalculateMove)
        return;
    TReentryGuard guard(FAskingCustomEngine);
    Square from = None;
    Square to = None;
    OnCalculateMove(*this, from, to);
    if (!FStopRequested && !ExecuteMove(from, to) && OnCalculationFailed)
        OnCalculationFailed(*this, from, to);
}

void TChessBrd::CheckCustomEngine()
{
    if (FCustomEngine && !FStopRequested && IsComputersTurn())
        ResumeThinking();
}

bool TChessBrd::event(QEvent* e)
{
    // Deferred deletion frees the board inside QWidget::event.
    if (e->type() == QEvent::DeferredDelete)
        return QWidget::event(e);
    const bool handled = QWidget::event(e);
    CheckCustomEngine();
    return handled;
}

// --- Display properties --------------------------------------------------------------------------

void TChessBrd::SetSizeOfSquare(int value)
{
    FSizeOfSquare = std::max(0, value);
    resize(8 * FSizeOfSquare + 2 * FSizeOfBorder, height());
}

void TChessBrd::SetSizeOfBorder(int value)
{
    FSizeOfBorder = std::max(0, value);
    resize(8 * FSizeOfSquare + 2 * FSizeOfBorder, height());
}

void TChessBrd::SetSquareColorLight(std::uint32_t value)
{
    FSquareColorLight = value & 0xFFFFFF;
    Paint();
}

void TChessBrd::SetSquareColorDark(std::uint32_t value)
{
    FSquareColorDark = value & 0xFFFFFF;
    Paint();
}

void TChessBrd::SetSquareLight(const QImage& value)
{
    FSquareLight = value;
    Paint();
}

void TChessBrd::SetSquareDark(const QImage& value)
{
    FSquareDark = value;
    Paint();
}

void TChessBrd::SetBorderColor(std::uint32_t value)
{
    FBorderColor = value & 0xFFFFFF;
    Paint();
}

void TChessBrd::SetBorderBitmap(const QImage& value)
{
    FBorderBitmap = value;
    Paint();
}

void TChessBrd::SetBoardLines(bool value)
{
    FBoardLines = value;
    Paint();
}

void TChessBrd::SetLineStyle(const QPen& value)
{
    FLineStyle = value;
    Paint();
}

void TChessBrd::SetDisplayCoords(CoordSet value)
{
    FDisplayCoords = value;
    Paint();
}

void TChessBrd::SetCoordFont(const QFont& value)
{
    FCoordFont = value;
    Paint();
}

void TChessBrd::SetCoordFontColor(std::uint32_t value)
{
    FCoordFontColor = value & 0xFFFFFF;
    Paint();
}

bool TChessBrd::SetCustomPieceSet(const QImage& value, const QImage& detail)
{
    if (!value.isNull() && !IsValidPieceSet(value))
        return false;
    FCustomPieceSet = value;
    FCustomPieceSetDetail = value.isNull() ? QImage() : detail;
    BuildPieceImages();
    Paint();
    return true;
}

void TChessBrd::SetWhiteOnTop(bool value)
{
    ClearSelection();
    FWhiteOnTop = value;
    Paint();
}

void TChessBrd::SetPieceReferenceSquare(int value)
{
    FPieceReferenceSquare = std::max(0, value);
    Paint();
}

int TChessBrd::DrawnPieceSize() const
{
    const int own = FPieceSet.PieceSize();
    if (FPieceReferenceSquare <= 0 || FSizeOfSquare == FPieceReferenceSquare)
        return own;
    return static_cast<int>(std::lround(static_cast<double>(own) * FSizeOfSquare / FPieceReferenceSquare));
}

void TChessBrd::SetResizeMinSize(int value)
{
    FResizeMinSize = std::min(value, FResizeMaxSize);
}

void TChessBrd::SetResizeMaxSize(int value)
{
    FResizeMaxSize = std::max(value, FResizeMinSize);
}

void TChessBrd::BuildPieceImages()
{
    if (IsValidPieceSet(FCustomPieceSet))
        FPieceSet.Build(FCustomPieceSet, FCustomPieceSetDetail);
    else
        FPieceSet.Build(FDefaultPieceSet, FDefaultPieceSetDetail);
}

void TChessBrd::LoadDefaultPieceSet()
{
    // A build without the artwork simply draws no pieces.
    FDefaultPieceSet = QImage(QStringLiteral(":/pieces/SETORMEAU40.png"));
    FDefaultPieceSetDetail = QImage(QStringLiteral(":/pieces/SETORMEAU40@4x.png"));
}

QSize TChessBrd::sizeHint() const
{
    const int side = 8 * FSizeOfSquare + 2 * FSizeOfBorder;
    return {side, side};
}

} // namespace dorvalex
