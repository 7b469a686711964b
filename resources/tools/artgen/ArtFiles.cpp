/*
 * Draws the program's pictures and writes them to disk: the finished art in writeAll, sample
 * sheets for the eye in writePreviews. The constructor loads both fonts and makes the three wood
 * textures once, and the drawing methods reuse them. A font that failed to load shows up through
 * isReady, so that call belongs before the writing ones. Pictures are gathered as named entries
 * and saved in turn until one fails, with the reason left in the error string.
 */
#include "ArtFiles.h"

#include "BoardPreview.h"
#include "Emblems.h"
#include "IconSvg.h"
#include "WoodTexture.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageWriter>
#include <QPainter>
#include <QRawFont>
#include <QSaveFile>
#include <vector>

namespace {

QRawFont pieceFont(const QString& file)
{
    // Outlines without hinting: the art is scaled and rasterised here.
    return QRawFont(file, 1000.0, QFont::PreferNoHinting);
}

QString loadFamily(const QString& file)
{
    // A failed load gives id -1 and so an empty family name, which isReady later reports.
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.constFirst();
}

bool saveBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    // QSaveFile does not create missing folders, so they are made here; mkpath also succeeds when
    // the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // Bytes go to a temporary file that replaces path only at commit(); a return before that
    // leaves the old file intact.
    QSaveFile file(path);
    // flush() first: a buffered write that fails on a full disk is otherwise seen by nobody,
    // and commit() would rename a short file over the old one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool save(const QImage& image, const QString& path, const char* format, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // A failed encoding is reported by writer, not by file; returning without commit() then
    // discards the partial picture.
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    if (!file.flush() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// A position with every kind of piece of both colours, in the middle of a game.
const QString SamplePlacement = QStringLiteral("r bqk  r"
                                               " ppp ppp"
                                               "p n  n  "
                                               "  b p   "
                                               "B   P   "
                                               "     N  "
                                               "PPPP QPP"
                                               "RNB  RK ");

// Every pixel made a square of factor x factor pixels, to look at details.
QImage enlarged(const QImage& image, int factor)
{
    // FastTransformation takes the nearest pixel, which keeps hard edges; smoothing would blur the
    // details to be looked at.
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

struct NamedImage
{
    QString name;
    QImage image;
    const char* format;
};

bool saveAll(const QDir& dir, const std::vector<NamedImage>& images, QString* error)
{
    // The first failure ends the run; the files saved before it stay on disk.
    for (const NamedImage& i : images)
        if (!save(i.image, dir.filePath(i.name), i.format, error))
            return false;
    return true;
}

} // namespace

// Every icon size on a grey backdrop: as they are, then the small ones enlarged.
QImage ArtGenerator::iconSample() const
{
    const EmblemArt emblems {m_pieces, m_light, m_dark, m_border, m_titleFamily};
    QImage out(880, 480, QImage::Format_RGB32);
    out.fill(QColor(96, 110, 128));
    QPainter p(&out);
    int x = 8;
    // Each icon takes its size plus 8 pixels: the x positions run 8, 272, 408, 480, 536, 576, 608,
    // and the row ends at 624, inside the 880-pixel sheet.
    for (int size : {256, 128, 64, 48, 32, 24, 16}) {
        p.drawImage(x, 8, makeIcon(emblems, size));
        x += size + 8;
    }
    x = 8;
    for (int size : {48, 32, 24, 16}) {
        // The row starts 8 pixels below the 256-pixel icon (8 + 256 + 8 = 272); its tallest
        // picture is 48 * 4 = 192 high and ends at 464 of 480. scaled() without a mode does not
        // smooth, so the pixels stay visible.
        p.drawImage(x, 272, makeIcon(emblems, size).scaled(size * 4, size * 4));
        x += size * 4 + 8;
    }
    return out;
}

// The splash picture with the About box's texts and button where the box puts
// them, to check that they read well on it.
QImage ArtGenerator::aboutSample() const
{
    const EmblemArt emblems {m_pieces, m_light, m_dark, m_border, m_titleFamily};
    QImage out = makeSplash(emblems).convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    QFont text(QStringLiteral("DejaVu Sans"));
    text.setPixelSize(13);
    text.setBold(true);
    p.setFont(text);
    // drawText places the baseline, so adding the ascent turns 248, 264 and 284 into the tops of
    // the lines.
    const int ascent = QFontMetrics(text).ascent();
    p.setPen(Qt::black);
    p.drawText(16, 248 + ascent, QStringLiteral("Version 4.0.1"));
    p.drawText(16, 264 + ascent, QStringLiteral("04/03/2005"));
    text.setUnderline(true);
    p.setFont(text);
    p.setPen(Qt::blue);
    p.drawText(16, 284 + ascent, QStringLiteral("http://www.dorvalex.example"));
    p.setPen(Qt::black);
    p.setBrush(QColor(236, 236, 236));
    p.drawRect(568, 376, 96, 32);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // The outline of drawRect reaches one pixel beyond the given size, so a 96 x 32 rectangle
    // covers 97 x 33 pixels, and the text is centred in that.
    p.drawText(QRect(568, 376, 97, 33), Qt::AlignCenter, QStringLiteral("Fermer"));
    return out;
}

// The three textures side by side, each over 2 x 2 tiles to show any seam.
QImage ArtGenerator::textureSample() const
{
    const int side = 2 * TextureSize;
    QImage out(3 * side + 2 * 8, side, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    int x = 0;
    for (const QImage* texture : {&m_light, &m_dark, &m_border}) {
        // A texture brush is tiled from the painter's origin, not from the rectangle. With
        // 160-pixel tiles the second sample begins at x = 328, 8 pixels into a tile, and still
        // shows the seams in both directions.
        p.fillRect(QRect(x, 0, side, side), QBrush(*texture));
        x += side + 8;
    }
    return out;
}

// The textures are made once here and shared by the later drawing calls. A bad font file is not
// reported at this point, so call isReady before writing anything.
ArtGenerator::ArtGenerator(const QString& pieceFontFile, const QString& titleFontFile)
    : m_pieceFontFile(pieceFontFile)
    , m_titleFamily(loadFamily(titleFontFile))
    , m_pieces(pieceFont(pieceFontFile))
    , m_light(makeWoodTexture(WoodStyles::lightMaple(), TextureSize))
    , m_dark(makeWoodTexture(WoodStyles::walnut(), TextureSize))
    , m_border(makeWoodTexture(WoodStyles::frame(), TextureSize))
{ }

bool ArtGenerator::isReady(QString* error) const
{
    if (!m_pieces.isValid()) {
        *error = QStringLiteral("%1 has no chess glyphs (U+2654..U+265F) or cannot be read")
                     .arg(m_pieceFontFile);
        return false;
    }
    if (m_titleFamily.isEmpty()) {
        *error = QStringLiteral("the title font cannot be read");
        return false;
    }
    return true;
}

bool ArtGenerator::writeAll(const QString& dir, QString* error) const
{
    const EmblemArt emblems {m_pieces, m_light, m_dark, m_border, m_titleFamily};
    // The names are relative to dir, and save creates their folders. The "@4x" in a name rests on
    // DetailFactor, so the two must change together.
    std::vector<NamedImage> images = {
        {QStringLiteral("pieces/SETORMEAU40.png"), m_pieces.pieceSet(BuiltInCell), "png"},
        {QStringLiteral("pieces/SETORMEAU40@4x.png"), m_pieces.detailedSet(DetailFactor * BuiltInCell),
            "png"},
        {QStringLiteral("Pions2D.bmp"), m_pieces.pictureFileSet(PictureFileCell), "bmp"},
        {QStringLiteral("Pions2D@4x.png"), m_pieces.detailedSet(DetailFactor * PictureFileCell), "png"},
        {QStringLiteral("textures/light.png"), m_light, "png"},
        {QStringLiteral("textures/dark.png"), m_dark, "png"},
        {QStringLiteral("textures/border.png"), m_border, "png"},
        {QStringLiteral("images/dorvalex.png"), makeIcon(emblems, 256), "png"},
        {QStringLiteral("images/splash.png"), makeSplash(emblems), "png"},
    };
    // The same sizes as DorvalexArt::IconSizes, which lists these files as resources; a size added
    // there needs one here.
    for (int size : {16, 24, 32, 48, 64, 128})
        images.push_back(
            {QStringLiteral("images/dorvalex-%1.png").arg(size), makeIcon(emblems, size), "png"});
    // The SVG is written only after all the pictures have been saved.
    return saveAll(QDir(dir), images, error)
        && saveBytes(iconSvg(), QDir(dir).filePath(QStringLiteral("images/dorvalex.svg")), error);
}

QByteArray ArtGenerator::iconSvg() const
{
    return makeIconSvg({m_pieces, m_light, m_dark, m_border, m_titleFamily});
}

bool ArtGenerator::writePreviews(const QString& dir, QString* error) const
{
    QFont coords(QStringLiteral("DejaVu Sans"));
    coords.setPixelSize(13);
    coords.setBold(true);

    // The main window's board: 64-pixel squares, wood, picture-file pieces.
    BoardLook main;
    main.lightTexture = m_light;
    main.darkTexture = m_dark;
    main.borderTexture = m_border;
    // Passes the pieces through the picture-file conversion, so this preview shows that step as
    // well as the drawing.
    main.pieceSet = pieceSetFromPictureFile(m_pieces.pictureFileSet(PictureFileCell));
    main.coordFont = coords;

    // The board's defaults with the built-in set: 40-pixel squares.
    BoardLook small = main;
    small.square = 40;
    small.border = 24;
    small.pieceSet = m_pieces.pieceSet(BuiltInCell);

    // The black-and-white export board: 39-pixel squares, plain colours, lines.
    BoardLook plain;
    plain.square = 39;
    plain.border = 15;
    plain.lightColour = Qt::white;
    plain.darkColour = QColor(192, 192, 192);
    plain.borderColour = Qt::white;
    plain.pieceSet = small.pieceSet;
    plain.coordFont = QFont(QStringLiteral("DejaVu Sans"));
    plain.coordFont.setPixelSize(9);
    plain.coordColour = Qt::black;
    plain.lines = true;

    // 16 + 32 + 16 = 64 characters, one for each square, starting with Black's back rank as in
    // SamplePlacement.
    const QString start = QStringLiteral("rnbqkbnrpppppppp") + QString(32, QLatin1Char(' '))
        + QStringLiteral("PPPPPPPPRNBQKBNR");
    // Kept for two entries: whole, and as an enlarged crop. The board is 8 * 40 + 2 * 24 = 368
    // pixels wide and high, so the crop from y = 184 is its lower half.
    const QImage board40 = renderBoard(small, SamplePlacement);
    const std::vector<NamedImage> images = {
        {QStringLiteral("board-64.png"), renderBoard(main, SamplePlacement), "png"},
        {QStringLiteral("board-64-start.png"), renderBoard(main, start), "png"},
        {QStringLiteral("board-40.png"), board40, "png"},
        {QStringLiteral("board-40-x3.png"), enlarged(board40.copy(0, 184, 368, 184), 3), "png"},
        {QStringLiteral("board-39-plain.png"), renderBoard(plain, SamplePlacement), "png"},
        {QStringLiteral("about.png"), aboutSample(), "png"},
        {QStringLiteral("icons.png"), iconSample(), "png"},
        {QStringLiteral("textures-2x2.png"), textureSample(), "png"},
        {QStringLiteral("light-x3.png"), enlarged(m_light, 3), "png"},
        {QStringLiteral("dark-x3.png"), enlarged(m_dark, 3), "png"},
        {QStringLiteral("border-x3.png"), enlarged(m_border, 3), "png"},
        {QStringLiteral("set-40-x4.png"), enlarged(m_pieces.pieceSet(BuiltInCell), 4), "png"},
        {QStringLiteral("pions2d-x2.png"), enlarged(m_pieces.pictureFileSet(PictureFileCell), 2), "png"},
    };
    return saveAll(QDir(dir), images, error);
}
