#pragma once

// Helpers shared by the board widget tests: a scripted engine search the test can watch
// and hold, solid-colour piece sets, and mouse events sent straight to a board.

#include "ChessBrd.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace boardtest {

using namespace dorvalex;

// What the scripted search saw and did; shared between the test and the engine thread.
struct TSearchLog
{
    std::mutex mutex;
    std::condition_variable changed;
    bool holdUntilStopped = false; // Think returns only once stopped
    bool searching = false;
    int searches = 0;
    int finished = 0;
    std::string placement;
    bool whiteToMove = true;
    unsigned castlingBits = 0;
    int enPassant = 0;
    int depth = 0;
    std::optional<TEngineSearch::Move> answer; // instead of the first legal move
    // When the board restricts the root moves: the first of these it allows; if it allows
    // none of them, the first of them all the same; without any, the last move it allows.
    std::vector<TEngineSearch::Move> restrictedPreferences;
    std::vector<TEngineSearch::Move> rootMoves; // of the last search

    void Hold(bool hold)
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdUntilStopped = hold;
    }
    bool Searching()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return searching;
    }
    int Searches()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return searches;
    }
    int Finished()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return finished;
    }
};

// Plays the first legal move it finds (or the scripted answer), optionally holding the
// search until the board stops it.
class TScriptedSearch : public TEngineSearch
{
public:
    explicit TScriptedSearch(std::shared_ptr<TSearchLog> log)
        : FLog(std::move(log))
    { }

    void LoadPosition(
        const std::string& placement, bool whiteToMove, unsigned castlingBits, int enPassant) override
    {
        std::lock_guard<std::mutex> lock(FLog->mutex);
        FLog->placement = placement;
        FLog->whiteToMove = whiteToMove;
        FLog->castlingBits = castlingBits;
        FLog->enPassant = enPassant;
    }

    void Think(int searchDepth) override
    {
        std::unique_lock<std::mutex> lock(FLog->mutex);
        ++FLog->searches;
        FLog->searching = true;
        FLog->depth = searchDepth;
        FLog->changed.notify_all();
        if (FLog->holdUntilStopped)
            FLog->changed.wait(lock, [this] { return FStopped; });
        FBest = FLog->rootMoves.empty() ? (FLog->answer ? *FLog->answer : FirstLegalMove())
                                        : RestrictedChoice();
        FLog->searching = false;
        ++FLog->finished;
        FLog->changed.notify_all();
    }

    void RestrictRootMoves(const std::vector<Move>& moves) override
    {
        std::lock_guard<std::mutex> lock(FLog->mutex);
        FLog->rootMoves = moves;
    }

    void RequestStop() override
    {
        std::lock_guard<std::mutex> lock(FLog->mutex);
        FStopped = true;
        FLog->changed.notify_all();
    }

    void ClearStop() override
    {
        std::lock_guard<std::mutex> lock(FLog->mutex);
        FStopped = false;
    }

    Move BestMove() const override { return FBest; }

private:
    Move RestrictedChoice() const
    {
        const std::vector<Move>& allowed = FLog->rootMoves;
        for (const Move& m : FLog->restrictedPreferences)
            if (std::find(allowed.begin(), allowed.end(), m) != allowed.end())
                return m;
        return FLog->restrictedPreferences.empty() ? allowed.back() : FLog->restrictedPreferences.front();
    }

    Move FirstLegalMove() const
    {
        TChessGame game;
        game.SetPosition(FLog->placement);
        game.SetWhiteToMove(FLog->whiteToMove);
        game.SetCastlingAllowed(CastleSet::FromBits(static_cast<std::uint8_t>(FLog->castlingBits)));
        game.SetEnPassant(static_cast<Square>(FLog->enPassant));
        for (int from = A8; from <= H1; ++from)
            for (int to = A8; to <= H1; ++to)
                if (game.IsLegalMove(static_cast<Square>(from), static_cast<Square>(to)))
                    return {from, to};
        return {};
    }

    std::shared_ptr<TSearchLog> FLog;
    bool FStopped = false; // guarded by the log's mutex
    Move FBest;
};

inline std::unique_ptr<TEngineSearch> ScriptedSearch(const std::shared_ptr<TSearchLog>& log)
{
    return std::make_unique<TScriptedSearch>(log);
}

// A piece set of side p where every piece is an opaque square of its own colour (white
// pieces 0x1000xx, black pieces 0x2000xx, xx = kind); maskLeftHalf makes the left half of
// every piece transparent.
inline QImage SolidPieceSet(int p, bool maskLeftHalf = false)
{
    QImage set(6 * p, 4 * p, QImage::Format_RGB32);
    set.fill(Qt::white);
    QPainter painter(&set);
    for (int colour = 0; colour < 2; ++colour)
        for (int kind = 0; kind < 6; ++kind) {
            const QRgb rgb = static_cast<QRgb>((colour == 0 ? 0x100000 : 0x200000) + kind);
            painter.fillRect(kind * p, 2 * colour * p, p, p, QColor::fromRgb(rgb));
            const int maskLeft = maskLeftHalf ? p / 2 : 0;
            painter.fillRect(kind * p + maskLeft, (2 * colour + 1) * p, p - maskLeft, p, Qt::black);
        }
    return set;
}

inline QRgb SolidPieceColour(char letter)
{
    const int index = TChessBrd::PieceImageIndex(letter);
    return static_cast<QRgb>((index < 6 ? 0x100000 : 0x200000) + index % 6);
}

inline QRgb Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}
inline QRgb Pixel(const QImage& image, QPoint p)
{
    return Pixel(image, p.x(), p.y());
}

// Mouse events sent straight to the board, as the window system would deliver them.
inline void SendMouse(
    QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// Presses on from, moves past the drag threshold in a few steps, releases on to.
inline void Drag(QWidget& w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(w, QEvent::MouseButtonPress, from, button, button);
    const QPoint mid = (from + to) / 2 + QPoint(QApplication::startDragDistance() + 1, 0);
    SendMouse(w, QEvent::MouseMove, mid, Qt::NoButton, button);
    SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, button);
    SendMouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

} // namespace boardtest
