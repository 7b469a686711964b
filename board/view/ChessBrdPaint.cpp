// TChessBrd: geometry and drawing. Every Draw... operation paints at once into the board's
// canvas, with its own clip, and schedules the widget to show it. The canvas has the
// screen's device pixel ratio: everything is laid out in logical pixels and drawn with
// the screen's pixels.
#include "ChessBrd.h"
#include "ReentryGuard.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <utility>

namespace dorvalex {

namespace {

// Canvases are laid out at 96 dots per inch whatever the screen, so that a board looks
// the same, pixel for pixel, on every machine.
constexpr int kDotsPerMeter96Dpi = 3780;
// Textures kept scaled for the screen: three per ratio, for two screens at most.
constexpr std::size_t kKeptScreenTextures = 6;
// The last move's squares: a translucent yellow laid over the square colour or texture.
const QColor kLastMoveTint(255, 221, 0, 110);
// The piece picked by a click: a translucent green.
const QColor kSelectionTint(40, 160, 80, 140);

QColor Rgb(std::uint32_t rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF));
}

// A line of the given pen width centred on the pixel row or column it is drawn on.
int PenOffset(int width)
{
    return -(width / 2);
}

// A line's rectangle, on a screen of a fractional device pixel ratio laid on whole device
// pixels: every line of a width gets the same number of them, wherever it lies.
void FillLine(QPainter& p, const QRect& r, const QColor& colour)
{
    const qreal ratio = p.device()->devicePixelRatioF();
    if (ratio == std::floor(ratio)) {
        p.fillRect(r, colour);
        return;
    }
    const auto snapped = [ratio](int start, int length) {
        const int first = qRound(start * ratio);
        return std::make_pair(first / ratio, std::max(1, qRound(length * ratio)) / ratio);
    };
    const auto [x, w] = snapped(r.x(), r.width());
    const auto [y, h] = snapped(r.y(), r.height());
    p.fillRect(QRectF(x, y, w, h), colour);
}

// The closed path (x1, y1), (x2, y1), (x2, y2), (x1, y2) back to (x1, y1).
void StrokeClosedPath(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour, int width)
{
    const int w = std::max(1, width);
    const int o = PenOffset(w);
    FillLine(p, QRect(x1 + o, y1 + o, x2 - x1 + w, w), colour);
    FillLine(p, QRect(x1 + o, y2 + o, x2 - x1 + w, w), colour);
    FillLine(p, QRect(x1 + o, y1 + o, w, y2 - y1 + w), colour);
    FillLine(p, QRect(x2 + o, y1 + o, w, y2 - y1 + w), colour);
}

} // namespace

// --- Geometry ------------------------------------------------------------------------------------

Square TChessBrd::SquareAt(int x, int y) const
{
    const int s = FSizeOfSquare;
    if (s <= 0)
        return None;
    const int dx = x - FSizeOfBorder;
    const int dy = y - FSizeOfBorder;
    if (dx < 0 || dy < 0 || dx >= 8 * s || dy >= 8 * s)
        return None;
    int column = std::min(dx / s, 7);
    int row = std::min(dy / s, 7);
    if (FWhiteOnTop) {
        column = 7 - column;
        row = 7 - row;
    }
    return static_cast<Square>(row * 8 + column + 1);
}

QPoint TChessBrd::SquareOrigin(Square sq) const
{
    if (sq < A8 || sq > H1)
        return {};
    int column = (sq - 1) % 8;
    int row = (sq - 1) / 8;
    if (FWhiteOnTop) {
        column = 7 - column;
        row = 7 - row;
    }
    return {FSizeOfBorder + column * FSizeOfSquare, FSizeOfBorder + row * FSizeOfSquare};
}

bool TChessBrd::IsLightSquare(Square sq)
{
    return ((sq & 1) ^ (((sq - 1) / 8) & 1)) == 1;
}

int TChessBrd::CoordFontPoints() const
{
    if (FCoordFont.pointSize() > 0)
        return FCoordFont.pointSize();
    return static_cast<int>(std::lround(FCoordFont.pixelSize() * 72.0 / 96.0));
}

// --- Full paint ------------------------------------------------------------------------------------

void TChessBrd::Paint()
{
    if (FPaintSuspended || FInPaint)
        return;
    {
        TReentryGuard inPaint(FInPaint);
        if (OnPaint)
            OnPaint(*this);
        if (!FFirstPaintDone)
            BuildPieceImages();
        FitGeometry();
        EnsureCanvas();
        DrawBorder();
        DrawSquares();
        DrawPieces();
    }
    if (!FFirstPaintDone) {
        FFirstPaintDone = true;
        ResumeThinking();
        FTimer.start();
    }
}

void TChessBrd::ResumePainting()
{
    FPaintSuspended = false;
    Paint();
}

void TChessBrd::FitGeometry()
{
    // The board is always square and its squares fill the inner area exactly; a width set
    // alone is averaged with the height.
    const int border = FSizeOfBorder;
    const int inner = std::max(0, (width() + height()) / 2 - 2 * border);
    FSizeOfSquare = inner / 8;
    const int side = 8 * FSizeOfSquare + 2 * border;
    if (width() != side || height() != side)
        resize(side, side);
}

namespace {

QImage NewCanvas(QSize logical, qreal ratio)
{
    const QSize side = logical.expandedTo(QSize(1, 1));
    QImage canvas(qCeil(side.width() * ratio), qCeil(side.height() * ratio), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.setDotsPerMeterX(kDotsPerMeter96Dpi);
    canvas.setDotsPerMeterY(kDotsPerMeter96Dpi);
    canvas.fill(Qt::black);
    return canvas;
}

QSize PhysicalSize(QSize logical, qreal ratio)
{
    const QSize side = logical.expandedTo(QSize(1, 1));
    return {qCeil(side.width() * ratio), qCeil(side.height() * ratio)};
}

} // namespace

bool TChessBrd::CanvasFits() const
{
    const qreal ratio = devicePixelRatioF();
    return FCanvas.devicePixelRatio() == ratio && FCanvas.size() == PhysicalSize(size(), ratio);
}

void TChessBrd::EnsureCanvas()
{
    if (!CanvasFits())
        FCanvas = NewCanvas(size(), devicePixelRatioF());
}

QImage TChessBrd::BoardPicture()
{
    if (!FFirstPaintDone || !CanvasFits())
        Paint();
    if (FCanvas.devicePixelRatio() == 1.0)
        return FCanvas;
    // On a dense screen the picture is drawn again at one pixel per logical pixel, so that
    // it keeps its size.
    // Each layer gets a painter of its own, as on the canvas: a clip switched off and set
    // again on one painter is not honoured, and the light squares then covered the frame,
    // its coordinates and the dark squares.
    QImage picture = NewCanvas(size(), 1.0);
    {
        QPainter p(&picture);
        PaintBorder(p);
    }
    {
        QPainter p(&picture);
        PaintSquares(p);
    }
    {
        QPainter p(&picture);
        PaintPieces(p);
    }
    return picture;
}

// --- Drawing operations -----------------------------------------------------------------------------

const QImage& TChessBrd::ScreenTexture(const QImage& texture, qreal ratio)
{
    if (ratio == 1.0)
        return texture;
    const qint64 key = texture.cacheKey();
    for (const ScreenTextureEntry& entry : FScreenTextures)
        if (entry.key == key && entry.ratio == ratio)
            return entry.image;
    // Scaled within a 3 x 3 tiling and cut out of its middle, so that the edges blend
    // into the next tile as they do at one pixel per logical pixel.
    const int w = texture.width();
    const int h = texture.height();
    QImage tiled(3 * w, 3 * h, QImage::Format_RGB32);
    {
        QPainter t(&tiled);
        t.fillRect(tiled.rect(), QBrush(texture));
    }
    const int sw = qRound(w * ratio);
    const int sh = qRound(h * ratio);
    QImage image
        = tiled.scaled(3 * sw, 3 * sh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(sw, sh, sw, sh);
    if (FScreenTextures.size() >= kKeptScreenTextures)
        FScreenTextures.erase(FScreenTextures.begin());
    FScreenTextures.push_back({key, ratio, std::move(image)});
    return FScreenTextures.back().image;
}

void TChessBrd::TileOrFill(QPainter& p, const QImage& texture, std::uint32_t colour, const QRegion& clip)
{
    // Textures are tiled from the widget's origin, so the grain runs on from square to square.
    if (!HasPicture(texture)) {
        p.fillRect(clip.boundingRect(), Rgb(colour));
        return;
    }
    const QImage& tile = ScreenTexture(texture, p.device()->devicePixelRatioF());
    const QRect box = clip.boundingRect();
    const int w = texture.width();
    const int h = texture.height();
    for (int row = std::max(0, box.top() / h); row <= std::min(height() / h, box.bottom() / h); ++row)
        for (int column = std::max(0, box.left() / w); column <= std::min(width() / w, box.right() / w);
             ++column)
            p.drawImage(QRect(column * w, row * h, w, h), tile);
}

void TChessBrd::DrawBorder()
{
    if (FPaintSuspended)
        return;
    EnsureCanvas();
    QPainter p(&FCanvas);
    PaintBorder(p);
    update();
}

void TChessBrd::PaintBorder(QPainter& p)
{
    const int w = width();
    const int h = height();
    const int b = FSizeOfBorder;
    const int s = FSizeOfSquare;

    // Only the frame: the squares' area is left out of the clip.
    const QRegion clip = QRegion(0, 0, w, h) - QRegion(b, b, w - 2 * b, h - 2 * b);
    p.setClipRegion(clip);
    TileOrFill(p, FBorderBitmap, FBorderColor, clip);

    if (FDisplayCoords) {
        p.setFont(FCoordFont);
        p.setPen(Rgb(FCoordFontColor));
        const QFontMetrics metrics(FCoordFont, p.device());
        const QString letters = FWhiteOnTop ? QStringLiteral("HGFEDCBA") : QStringLiteral("ABCDEFGH");
        const int f = CoordFontPoints();
        const int m = (b - f) / 2 + 1;
        const int c = (s - f) / 2;
        const int q = metrics.height() / 4;
        // Texts are placed by the top-left corner of their line.
        const auto text = [&](int x, int y, const QString& t) { p.drawText(x, y + metrics.ascent(), t); };
        for (int i = 0; i < 8; ++i) {
            const QString number = QString::number(FWhiteOnTop ? i + 1 : 8 - i);
            const QString letter = letters.mid(i, 1);
            if (FDisplayCoords & West)
                text(m, b + i * s + c, number);
            if (FDisplayCoords & East)
                text(w - b + m, b + i * s + c, number);
            if (FDisplayCoords & North)
                text(b + i * s + c, m - q, letter);
            if (FDisplayCoords & South)
                text(b + i * s + c, h - b + m - q, letter);
        }
    }

    // Outer and inner outlines; the board is square, so the width serves for both axes.
    const QColor lineColour = FLineStyle.color();
    const int penWidth = FLineStyle.width();
    StrokeClosedPath(p, 0, 0, w - 1, w - 1, lineColour, penWidth);
    StrokeClosedPath(p, b - 1, b - 1, w - b, w - b, lineColour, penWidth);
}

void TChessBrd::DrawSquares()
{
    if (FPaintSuspended)
        return;
    EnsureCanvas();
    QPainter p(&FCanvas);
    PaintSquares(p);
    update();
}

void TChessBrd::PaintSquares(QPainter& p)
{
    const int b = FSizeOfBorder;
    const int s = FSizeOfSquare;
    const QRegion area(b, b, width() - 2 * b, height() - 2 * b);

    // Dark squares first, then light ones; a square at screen column c and row r is light
    // when c + r is even, flipped or not.
    for (int pass = 0; pass < 2; ++pass) {
        QRegion clip = area;
        for (int row = 0; row < 8; ++row)
            for (int j = 0; j < 4; ++j) {
                const int column = 2 * j + ((row % 2) ^ pass);
                clip -= QRegion(b + column * s, b + row * s, s, s);
            }
        p.setClipRegion(clip);
        if (pass == 0)
            TileOrFill(p, FSquareDark, FSquareColorDark, clip);
        else
            TileOrFill(p, FSquareLight, FSquareColorLight, clip);
    }
    p.setClipRegion(area);
    if (FShowLastMove) {
        const auto [from, to] = LastMoveSquares();
        for (const Square sq : {from, to})
            if (sq >= A8 && sq <= H1)
                p.fillRect(QRect(SquareOrigin(sq), QSize(s, s)), kLastMoveTint);
    }
    if (FSelected != None)
        p.fillRect(QRect(SquareOrigin(FSelected), QSize(s, s)), kSelectionTint);
    PaintFrames(p);
}

void TChessBrd::SetShowLastMove(bool value)
{
    if (FShowLastMove == value)
        return;
    FShowLastMove = value;
    Paint();
}

std::pair<Square, Square> TChessBrd::LastMoveSquares() const
{
    const int first = (FirstMove() - 1) * 2 + (FirstWhite() ? 0 : 1);
    const int shown = (CurrentMove() - 1) * 2 + (WhiteToMove() ? 0 : 1);
    if (shown <= first)
        return {None, None};
    const MoveInfo move = GetMoveInfo((shown - 1) / 2 + 1, (shown - 1) % 2 == 0);
    return {move.OldSq, move.NewSq};
}

void TChessBrd::PaintSquareBackground(QPainter& p, Square sq, bool blackLines)
{
    const QPoint origin = SquareOrigin(sq);
    const QRegion clip(origin.x(), origin.y(), FSizeOfSquare, FSizeOfSquare);
    p.setClipRegion(clip);
    if (IsLightSquare(sq))
        TileOrFill(p, FSquareLight, FSquareColorLight, clip);
    else
        TileOrFill(p, FSquareDark, FSquareColorDark, clip);
    if (FShowLastMove) {
        const auto [from, to] = LastMoveSquares();
        if (sq == from || sq == to)
            p.fillRect(clip.boundingRect(), kLastMoveTint);
    }
    if (sq == FSelected)
        p.fillRect(clip.boundingRect(), kSelectionTint);
    // A square redrawn alone always gets black lines, whatever the line style.
    if (blackLines && FBoardLines)
        PaintBoardLines(p, QColor(0, 0, 0));
}

void TChessBrd::DrawSquare(Square sq)
{
    if (FPaintSuspended || sq < A8 || sq > H1)
        return;
    EnsureCanvas();
    QPainter p(&FCanvas);
    PaintSquareBackground(p, sq, true);
    update();
}

void TChessBrd::PaintBoardLines(QPainter& p, const QColor& colour)
{
    const int b = FSizeOfBorder;
    const int s = FSizeOfSquare;
    const int w = std::max(1, FLineStyle.width());
    const int o = PenOffset(w);
    // Each line covers its start pixel, not its end pixel.
    for (int i = 1; i <= 7; ++i) {
        FillLine(p, QRect(b + i * s + o, b, w, height() - 2 * b), colour);
        FillLine(p, QRect(b, b + i * s + o, width() - 2 * b, w), colour);
    }
}

void TChessBrd::PaintFrames(QPainter& p)
{
    if (FBoardLines)
        PaintBoardLines(p, FLineStyle.color());
    const int s = FSizeOfSquare;
    const TCasesEntourees& frames = Frames();
    for (int i = 0; i < frames.Nombre(); ++i) {
        const TCaseEntouree* frame = frames.Element(i);
        if (frame->NumCase < A8 || frame->NumCase > H1)
            continue;
        const QPoint o = SquareOrigin(frame->NumCase);
        // A 4-pixel outline centred on the square's edge.
        StrokeClosedPath(p, o.x(), o.y(), o.x() + s, o.y() + s, Rgb(frame->Couleur), 4);
    }
}

void TChessBrd::DrawFrames()
{
    if (FPaintSuspended)
        return;
    EnsureCanvas();
    QPainter p(&FCanvas);
    PaintFrames(p);
    update();
}

void TChessBrd::PaintPiece(QPainter& p, Square sq, char letter)
{
    // The image made for the canvas's pixels, drawn over the piece's logical size.
    const int size = DrawnPieceSize();
    const QImage& image = FPieceSet.Image(PieceImageIndex(letter), size, p.device()->devicePixelRatioF());
    if (image.isNull() || sq < A8 || sq > H1)
        return;
    // Pieces larger or smaller than a square are centred on it.
    const int offset = (FSizeOfSquare - size) / 2;
    const QPoint origin = SquareOrigin(sq);
    p.drawImage(QRect(origin.x() + offset, origin.y() + offset, size, size), image);
}

void TChessBrd::DrawPieces()
{
    if (FPaintSuspended)
        return;
    EnsureCanvas();
    QPainter p(&FCanvas);
    PaintPieces(p);
    update();
}

void TChessBrd::PaintPieces(QPainter& p)
{
    for (int sq = A8; sq <= H1; ++sq) {
        const auto square = static_cast<Square>(sq);
        // A piece lifted by the mouse floats above the board, not on its square.
        if (FFloating && FDragState == DragState::Dragging && square == FDragFrom)
            continue;
        if (Piece(square) != ' ')
            PaintPiece(p, square, Piece(square));
    }
}

void TChessBrd::DrawPiece(Square sq, char letter)
{
    if (FPaintSuspended)
        return;
    EnsureCanvas();
    QPainter p(&FCanvas);
    PaintPiece(p, sq, letter);
    update();
}

// --- Showing the canvas ----------------------------------------------------------------------------

void TChessBrd::paintEvent(QPaintEvent* e)
{
    // Every paint raises OnPaint, those the window system asks for included: a full Paint
    // raises it itself, showing the kept picture raises it here.
    if (!CanvasFits())
        Paint();
    else if (!FPaintSuspended && !FInPaint && OnPaint)
        OnPaint(*this);
    QPainter p(this);
    if (CanvasFits()) {
        // The canvas has the screen's pixels: the source rectangle is counted in them.
        const QRect r = e->rect();
        const qreal ratio = FCanvas.devicePixelRatio();
        p.drawImage(
            QRectF(r), FCanvas, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    } else
        p.fillRect(e->rect(), palette().window());
    if (FFloating && !FFloatingImage.isNull())
        p.drawImage(FFloatingPos, FFloatingImage);
}

void TChessBrd::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!FInPaint)
        Paint();
}

void TChessBrd::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!FFirstPaintDone || !CanvasFits())
        Paint();
}

} // namespace dorvalex
