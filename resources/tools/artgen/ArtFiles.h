#pragma once

#include "PieceArt.h"

#include <QImage>
#include <QString>

// Makes every picture of the program and writes them under one folder:
//   pieces/SETORMEAU40.png       built-in piece set, 40-pixel cells
//   pieces/SETORMEAU40@4x.png    its pieces at 160 pixels with alpha, for dense screens
//   Pions2D.bmp                  picture-file piece set, 64-pixel cells
//   Pions2D@4x.png               its pieces at 256 pixels with alpha, for dense screens
//   textures/light.png, dark.png, border.png
//   images/dorvalex.png (256 px), images/dorvalex-<n>.png, images/dorvalex.svg,
//   images/splash.png
class ArtGenerator
{
public:
    ArtGenerator(const QString& pieceFontFile, const QString& titleFontFile);

    bool isReady(QString* error) const;
    bool writeAll(const QString& dir, QString* error) const;
    // The scalable icon, images/dorvalex.svg.
    QByteArray iconSvg() const;
    // Sample boards and enlarged sets, for looking at the art.
    bool writePreviews(const QString& dir, QString* error) const;

    static constexpr int BuiltInCell = 40;
    static constexpr int PictureFileCell = 64;
    // The detailed sets are this many times larger: sharp up to 400 % screen scaling.
    static constexpr int DetailFactor = 4;
    static constexpr int TextureSize = 160;

private:
    QImage textureSample() const;
    QImage iconSample() const;
    QImage aboutSample() const;

    QString m_pieceFontFile;
    QString m_titleFamily;
    PieceArt m_pieces;
    QImage m_light;
    QImage m_dark;
    QImage m_border;
};
