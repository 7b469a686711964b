#pragma once

#include <QString>
#include <functional>

class QDialog;
class QFileDialog;
class QImage;

namespace dorvalex {

class TChessBrd;

// What an export of a board picture needs from its window: a way to run the save dialog
// (modal) and the window's error box.
struct TExportPlateau
{
    QFileDialog* Dialogue = nullptr;
    std::function<int(QDialog&)> Executer;
    std::function<void(const QString&)> Erreur;
    // Side of the picture: the board is drawn at that size for it, whatever size it is shown
    // at. 0: the size shown.
    int Cote = 0;
};

// The save dialog of board pictures: PNG, JPEG or BMP, "png" when no extension is typed, a
// question before an existing file is replaced.
void ConfigurerDialogueExport(QFileDialog& dialogue);

// Writes a picture in the format its file name's extension names, exactly ".bmp", ".png" or
// ".jpg". Returns an empty text, or the French message of what went wrong; after an error no
// file, not even part of one, is left behind and an existing file keeps its content.
QString EnregistrerImage(const QImage& image, const QString& fichier);

// The board's picture at a side of cote pixels (0: as shown), the board keeping its size.
QImage ImagePlateau(TChessBrd& plateau, int cote);

// Asks for a file name and writes the board's picture, as shown, into it. Returns false
// after an error (already reported), true when the picture was written or the user cancelled.
bool ExporterPlateau(TChessBrd& plateau, const TExportPlateau& export_);

} // namespace dorvalex
