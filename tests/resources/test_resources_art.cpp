/*
 * Checks the pictures, icons, generated pieces and sounds that ship with the program by reading
 * their pixels and bytes. Piece sets share one path: shapeOf measures the silhouette in a cell,
 * meanOpaqueBrightness its shade, and checkPieceRow judges both for a row of six. Textures and the
 * SVG icon are drawn again and compared with the shipped files, so a change in the generator calls
 * for new files. Tests that draw from a font skip where it is not installed.
 */
#include "ArtFiles.h"
#include "DorvalexArt.h"
#include "PieceArt.h"
#include "WoodTexture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRawFont>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>
#include <functional>
#include <vector>

namespace {

using Transparent = std::function<bool(QRgb)>;

// The alpha byte is masked off, so only the colour decides, whatever the picture's format stores
// there.
bool isPureWhite(QRgb rgb)
{
    return (rgb & 0xffffffU) == 0xffffffU;
}

// What a mask cell or a picture-file cell says about one piece.
struct CellShape
{
    int opaque = 0; // opaque pixels
    int edgeOpaque = 0; // opaque pixels on the cell's outer ring
    int holes = 0; // transparent pixels that the outside cannot reach
};

// Classifies each pixel once into a cell-sized grid, counts the opaque ones, then flood-fills the
// transparent ones from the outer ring to find the holes. The cell must lie inside the image. A
// closed ring of opaque pixels around one clear pixel gives one hole; open the ring on one side
// and it gives none.
CellShape shapeOf(const QImage& image, const QRect& cell, const Transparent& transparent)
{
    const int w = cell.width();
    const int h = cell.height();
    std::vector<char> clear(size_t(w) * h);
    CellShape shape;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool t = transparent(image.pixel(cell.x() + x, cell.y() + y));
            clear[size_t(y) * w + x] = t;
            if (!t) {
                ++shape.opaque;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    ++shape.edgeOpaque;
            }
        }
    }
    // Flood the transparent pixels from the ring: whatever stays unreached is a
    // hole inside a piece, where the square would show through its body.
    std::vector<char> reached(clear.size());
    std::vector<QPoint> todo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && clear[size_t(y) * w + x])
                todo.emplace_back(x, y);
    // Neighbours are pushed unchecked and tested when popped, so a point may be off the cell or
    // queued twice. Marking each pixel as reached is what makes the loop end.
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
            continue;
        const size_t i = size_t(p.y()) * w + p.x();
        if (!clear[i] || reached[i])
            continue;
        reached[i] = 1;
        // Only the four side neighbours count: a clear pixel that touches the outside merely at a
        // corner is still a hole.
        todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    for (size_t i = 0; i < clear.size(); ++i)
        shape.holes += clear[i] && !reached[i];
    return shape;
}

// Mean brightness (0..255) of the pixels of `pieces` that `mask` makes opaque.
double meanOpaqueBrightness(const QImage& pieces, const QRect& pieceCell, const QImage& mask,
    const QRect& maskCell, const Transparent& transparent)
{
    // Both cells are walked with the same offsets, over the size of the piece cell, so the mask
    // cell must be at least as large.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < pieceCell.height(); ++y) {
        for (int x = 0; x < pieceCell.width(); ++x) {
            if (transparent(mask.pixel(maskCell.x() + x, maskCell.y() + y)))
                continue;
            sum += qGray(pieces.pixel(pieceCell.x() + x, pieceCell.y() + y));
            ++n;
        }
    }
    // An empty mask gives 0, which would pass as a dark piece; checkPieceRow rules that out by
    // testing the area first.
    return n ? sum / n : 0;
}

// Checks one row of six pieces (callers test QTest::currentTestFailed() after it): each a solid silhouette
// clear of its cell's edge, the pawn the smallest; white pieces light, black pieces dark.
void checkPieceRow(const QImage& pieces, int pieceRow, const QImage& masks, int maskRow, int cell, bool white,
    const Transparent& transparent)
{
    // Set by column 0 and compared with by the five others, so the pawn must come first in the
    // row.
    int pawnArea = 0;
    for (int k = 0; k < 6; ++k) {
        const QRect maskCell(k * cell, maskRow * cell, cell, cell);
        // The silhouette comes from the mask row and the brightness from the piece row. They are
        // the same row of the same image when a set carries its mask in its own white background.
        const CellShape shape = shapeOf(masks, maskCell, transparent);
        const QString where = QStringLiteral("cell %1 of row %2").arg(k).arg(maskRow);
        // At least an eighth of the cell must be covered: more than 200 pixels for a cell of 40,
        // more than 512 for a cell of 64.
        QVERIFY2(shape.opaque > cell * cell / 8, qPrintable(where + QStringLiteral(": no piece")));
        QVERIFY2(
            shape.edgeOpaque == 0, qPrintable(where + QStringLiteral(": the piece touches the cell's edge")));
        QVERIFY2(shape.holes == 0,
            qPrintable(where + QStringLiteral(": %1 transparent pixels inside the piece").arg(shape.holes)));
        if (k == 0)
            pawnArea = shape.opaque;
        else
            QVERIFY2(shape.opaque > pawnArea, qPrintable(where + QStringLiteral(": smaller than the pawn")));
        const double brightness = meanOpaqueBrightness(
            pieces, QRect(k * cell, pieceRow * cell, cell, cell), masks, maskCell, transparent);
        // A mean from 75 to 85 fails for either colour, which keeps a clear gap between the two
        // sides.
        if (white)
            QVERIFY2(
                brightness > 85, qPrintable(where + QStringLiteral(": a white piece should look light")));
        else
            QVERIFY2(brightness < 75, qPrintable(where + QStringLiteral(": a black piece should look dark")));
    }
}

// Largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    // One common format without alpha lets pictures stored differently be compared by colour
    // alone.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    // The loop follows the first picture's size, so callers compare sizes beforehand. A picture
    // that failed to load has no rows and would otherwise give 0, a perfect match.
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // The result is a maximum, not a sum: (10, 20, 30) against (12, 20, 25) gives 5.
            largest = std::max(
                {largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

WoodStyle styleNamed(const QString& name)
{
    if (name == QLatin1String("light"))
        return WoodStyles::lightMaple();
    if (name == QLatin1String("dark"))
        return WoodStyles::walnut();
    // Any other name gets the frame's style, so a misspelt row in the table would be compared with
    // the wrong wood.
    return WoodStyles::frame();
}

} // namespace

class TestArt : public QObject
{
    Q_OBJECT

private slots:
    void builtInPictures_data();
    void builtInPictures();
    void builtInPieceSet();
    void pictureFilePieceSet();
    void detailedSets_data();
    void detailedSets();
    void textures_data();
    void textures();
    void scalableIcon();
    void generatedPieces_data();
    void generatedPieces();
    void unusableFontIsRefused_data();
    void unusableFontIsRefused();
    void sounds_data();
    void sounds();
};

void TestArt::builtInPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Six columns by four rows of 40-pixel cells.
    QTest::newRow("piece set") << QString(DorvalexArt::PieceSet) << QSize(240, 160);
    QTest::newRow("light squares") << QString(DorvalexArt::LightSquares) << QSize(160, 160);
    QTest::newRow("dark squares") << QString(DorvalexArt::DarkSquares) << QSize(160, 160);
    QTest::newRow("frame") << QString(DorvalexArt::BoardFrame) << QSize(160, 160);
    QTest::newRow("icon") << QString(DorvalexArt::Icon) << QSize(256, 256);
    QTest::newRow("splash") << QString(DorvalexArt::Splash) << QSize(680, 444);
    for (int size : DorvalexArt::IconSizes)
        QTest::addRow("icon %d", size)
            << QStringLiteral(":/images/dorvalex-%1.png").arg(size) << QSize(size, size);
}

// Linking the static library is enough to reach the pictures.
void TestArt::builtInPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // A path that cannot be read gives a null image and no other sign, hence the check that
    // follows.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

void TestArt::builtInPieceSet()
{
    const QImage set = QImage(DorvalexArt::PieceSet).convertToFormat(QImage::Format_RGB32);
    // Six cells across and four down means a ratio of 3 to 2: 240 * 2 = 160 * 3.
    QCOMPARE(set.width() * 2, set.height() * 3);
    const int cell = set.height() / 4;
    QCOMPARE(cell, 40);

    // Mask rows hold only pure white (transparent) and pure black (opaque).
    for (int row : {1, 3})
        for (int y = row * cell; y < (row + 1) * cell; ++y)
            for (int x = 0; x < set.width(); ++x) {
                const QRgb rgb = set.pixel(x, y) & 0xffffffU;
                if (rgb != 0xffffffU && rgb != 0)
                    QFAIL(qPrintable(
                        QStringLiteral("mask pixel (%1, %2) is neither white nor black").arg(x).arg(y)));
            }

    // Rows alternate: white pieces, their mask, black pieces, their mask.
    checkPieceRow(set, 0, set, 1, cell, true, isPureWhite);
    if (QTest::currentTestFailed())
        return;
    checkPieceRow(set, 2, set, 3, cell, false, isPureWhite);
}

void TestArt::pictureFilePieceSet()
{
    QFile file(QStringLiteral(DORVALEX_PIONS2D_BMP));
    QVERIFY2(file.open(QIODevice::ReadOnly), DORVALEX_PIONS2D_BMP);
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BM"));
    // The depth field below takes bytes 28 and 29, so the file must be longer than that.
    QVERIFY(bytes.size() > 30);
    // Read from the raw header, because the conversion below would hide the depth the file really
    // has.
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24)); // bits per pixel

    const QImage picture = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    // Six columns by two rows of 64-pixel cells.
    QCOMPARE(picture.size(), QSize(384, 128));
    // Each row is its own mask: pure white around the pieces, none inside them.
    checkPieceRow(picture, 0, picture, 0, 64, true, isPureWhite);
    if (QTest::currentTestFailed())
        return;
    checkPieceRow(picture, 1, picture, 1, 64, false, isPureWhite);
}

void TestArt::detailedSets_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QImage>("set");
    QTest::addColumn<int>("cell");
    const QImage builtIn(DorvalexArt::PieceSet);
    // The built-in set's masks in the picture-file form: black pieces on pure white.
    QImage twoRows(builtIn.width(), builtIn.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < twoRows.height(); ++y)
        for (int x = 0; x < twoRows.width(); ++x) {
            // Turns a row of the two-row picture into the matching mask row of the four-row set.
            // For y = 45, y / 40 is 1, so maskY = 3 * 40 + 5 = 125, in the black pieces' mask.
            const int maskY = (2 * (y / 40) + 1) * 40 + y % 40;
            twoRows.setPixel(
                x, y, isPureWhite(builtIn.pixel(x, maskY)) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    QTest::newRow("built-in") << QString(DorvalexArt::PieceSetDetail) << twoRows << 40;
    QTest::newRow("Pions2D.bmp") << QStringLiteral(DORVALEX_PIONS2D_DETAIL)
                                 << QImage(QStringLiteral(DORVALEX_PIONS2D_BMP)) << 64;
}

// Each detailed drawing is its set four times larger, with an alpha channel: the same
// pieces in the same places, which the board scales down on dense screens.
void TestArt::detailedSets()
{
    QFETCH(QString, detail);
    QFETCH(QImage, set);
    QFETCH(int, cell);
    const QImage big(detail);
    QVERIFY2(!big.isNull(), qPrintable(detail));
    // Six columns and two rows at four times the cell: 960 x 320 for a cell of 40, 1536 x 512 for
    // 64.
    QCOMPARE(big.size(), QSize(24 * cell, 8 * cell));
    QVERIFY(big.hasAlphaChannel());
    // Smooth scaling averages the alpha channel, so 128 below means that about half of the pixel
    // is covered.
    const QImage small = big.scaled(set.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int opaque = 0;
    int agreeing = 0;
    for (int y = 0; y < set.height(); ++y)
        for (int x = 0; x < set.width(); ++x) {
            const bool inSet = !isPureWhite(set.pixel(x, y));
            const bool inDetail = qAlpha(small.pixel(x, y)) >= 128;
            opaque += inSet ? 1 : 0;
            agreeing += inSet == inDetail ? 1 : 0;
        }
    // Without this, two nearly blank pictures would agree almost everywhere and pass.
    QVERIFY(opaque > set.width() * set.height() / 4);
    // Outlines may differ by a pixel in places; anything else shows a different drawing.
    QVERIFY2(agreeing > set.width() * set.height() * 97 / 100,
        qPrintable(QStringLiteral("%1 of %2 pixels agree").arg(agreeing).arg(set.width() * set.height())));
}

void TestArt::textures_data()
{
    QTest::addColumn<QString>("wood");
    QTest::addColumn<QString>("path");
    QTest::newRow("light") << QStringLiteral("light") << QString(DorvalexArt::LightSquares);
    QTest::newRow("dark") << QStringLiteral("dark") << QString(DorvalexArt::DarkSquares);
    QTest::newRow("frame") << QStringLiteral("frame") << QString(DorvalexArt::BoardFrame);
}

// The wood drawn over 2 x 2 tiles repeats exactly: the board tiles it from its
// origin across squares and frame, and no seam may show. The shipped texture is
// what the generator draws.
void TestArt::textures()
{
    QFETCH(QString, wood);
    QFETCH(QString, path);
    constexpr int Size = 160;
    // Drawn as one picture of 320 x 320, so that the repeat comes from the generator itself and
    // not from copying a tile.
    const QImage twice = makeWoodTexture(styleNamed(wood), Size, 2);
    QCOMPARE(twice.size(), QSize(2 * Size, 2 * Size));
    const QImage tile = twice.copy(0, 0, Size, Size);
    // Rounding may differ by one level where a value sits on a half.
    QVERIFY(largestDifference(tile, twice.copy(Size, 0, Size, Size)) <= 1);
    QVERIFY(largestDifference(tile, twice.copy(0, Size, Size, Size)) <= 1);
    QVERIFY(largestDifference(tile, twice.copy(Size, Size, Size, Size)) <= 1);

    const QImage shipped(path);
    // Sizes first: largestDifference relies on them being equal.
    QCOMPARE(shipped.size(), tile.size());
    QVERIFY2(
        largestDifference(shipped, tile) <= 2, "the shipped texture is not the generator's: regenerate it");
}

// The committed scalable icon is well-formed SVG and what the generator writes now.
void TestArt::scalableIcon()
{
    QFile file(QStringLiteral(DORVALEX_ICON_SVG));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray shipped = file.readAll();
    QXmlStreamReader xml(shipped);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("svg"));
    QCOMPARE(xml.attributes().value(QLatin1String("viewBox")), QLatin1String("0 0 256 256"));
    // An error after the root element shows only once the reader gets there. The loop also ends on
    // an error, since atEnd is then true.
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    const ArtGenerator generator(QStringLiteral(DORVALEX_PIECE_FONT), QStringLiteral(DORVALEX_TITLE_FONT));
    QString error;
    // The checks above need no font, so they have already run by the time a machine without the
    // fonts skips the rest.
    if (!generator.isReady(&error))
        QSKIP(qPrintable(error));
    // Compared byte for byte: even a change of spacing in the generator's output fails here.
    QVERIFY2(
        generator.iconSvg() == shipped, "the shipped dorvalex.svg is not the generator's: regenerate it");
}

void TestArt::generatedPieces_data()
{
    QTest::addColumn<int>("cell");
    QTest::newRow("32") << 32;
    QTest::newRow("80") << 80;
}

// Other sizes keep the picture-file format: solid pieces on pure white.
void TestArt::generatedPieces()
{
    QFETCH(int, cell);
    // A large size without hinting keeps the glyph outlines close to their design instead of
    // fitted to a pixel grid.
    const PieceArt art(QRawFont(QStringLiteral(DORVALEX_PIECE_FONT), 1000.0, QFont::PreferNoHinting));
    if (!art.isValid())
        QSKIP("the piece font is not installed");
    const QImage picture = art.pictureFileSet(cell).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(6 * cell, 2 * cell));
    checkPieceRow(picture, 0, picture, 0, cell, true, isPureWhite);
    if (QTest::currentTestFailed())
        return;
    checkPieceRow(picture, 1, picture, 1, cell, false, isPureWhite);
}

void TestArt::unusableFontIsRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("no such file") << QStringLiteral("/nonexistent/font.ttf");
    QTest::newRow("no chess glyphs") << QStringLiteral("/usr/share/fonts/truetype/freefont/FreeSans.ttf");
}

void TestArt::unusableFontIsRefused()
{
    QFETCH(QString, file);
    const QRawFont font(file, 1000.0, QFont::PreferNoHinting);
    // A font that did not load would be refused for the wrong reason and prove nothing about
    // missing glyphs.
    if (QTest::currentDataTag() == QLatin1String("no chess glyphs") && !font.isValid())
        QSKIP("the font is not installed");
    QVERIFY(!PieceArt(font).isValid());
}

void TestArt::sounds_data()
{
    QTest::addColumn<QString>("name");
    for (int kind = 0; kind < DorvalexArt::SoundCount; ++kind)
        QTest::newRow(DorvalexArt::soundFileName(kind))
            << QString::fromLatin1(DorvalexArt::soundFileName(kind));
}

// Short, audible, 16-bit PCM wave files.
void TestArt::sounds()
{
    QFETCH(QString, name);
    QFile file(QDir(QStringLiteral(DORVALEX_SOUNDS_DIR)).filePath(name));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray wav = file.readAll();
    // The length is tested first, so the name at offset 8 is complete when it is compared.
    QVERIFY(wav.size() > 12 && wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE");

    // Zeros make a file without a format chunk fail the comparisons below.
    quint16 format = 0, channels = 0, bits = 0, blockAlign = 0;
    quint32 rate = 0;
    QByteArray data;
    // Walks the RIFF chunks after the 12-byte header. Each has a 4-byte name, a 4-byte
    // little-endian size and a body, and the order of the chunks does not matter.
    for (int at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        // Widened to 64 bits so that a huge size cannot wrap around; once it passes, the size also
        // fits the int conversions below.
        QVERIFY2(at + 8 + qint64(size) <= wav.size(), "chunk runs past the end of the file");
        const char* body = wav.constData() + at + 8;
        if (id == "fmt ") {
            // The fields read below end at byte 15 of the body.
            QVERIFY(size >= 16);
            format = qFromLittleEndian<quint16>(body);
            channels = qFromLittleEndian<quint16>(body + 2);
            rate = qFromLittleEndian<quint32>(body + 4);
            blockAlign = qFromLittleEndian<quint16>(body + 12);
            bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            data = QByteArray(body, int(size));
        }
        // Chunks are padded to an even length and the size leaves out the padding: a body of 5
        // bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + int(size) + int(size & 1);
    }
    QCOMPARE(format, quint16(1)); // PCM
    QCOMPARE(bits, quint16(16));
    QVERIFY(channels == 1 || channels == 2);
    QVERIFY(rate >= 22050);
    QCOMPARE(blockAlign, quint16(channels * 2));

    // Both factors are known to be non-zero by now. At 22050 Hz mono, 22050 bytes make 22050 / (2
    // * 22050) = 0.5 s.
    const double seconds = double(data.size()) / (blockAlign * rate);
    QVERIFY2(seconds >= 0.1 && seconds <= 1.5, qPrintable(QStringLiteral("%1 s").arg(seconds)));

    int peak = 0;
    int clipped = 0;
    // Counts the samples of all channels together, so stereo gives two for each instant.
    const int samples = data.size() / 2;
    for (int i = 0; i < samples; ++i) {
        // Widened to int before qAbs, because -32768 has no positive counterpart in 16 bits.
        const int s = qAbs(int(qFromLittleEndian<qint16>(data.constData() + 2 * i)));
        peak = qMax(peak, s);
        clipped += s >= 32767;
    }
    QVERIFY2(peak >= 3000, "too quiet to hear");
    // Allows about one full-scale sample in a thousand: up to 22 for 22050 samples, none below
    // 1000.
    QVERIFY2(clipped < samples / 1000 + 1, "clipped");
}

// Fonts need a GUI application, so the guiless main would not do.
QTEST_MAIN(TestArt)
#include "test_resources_art.moc"
