#include "ExportPlateau.h"

#include "ChessBrd.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace dorvalex {

void ConfigurerDialogueExport(QFileDialog& dialogue)
{
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setDefaultSuffix(QStringLiteral("png"));
    dialogue.setNameFilters({QStringLiteral("Images PNG (*.png)"), QStringLiteral("Images JPEG (*.jpg)"),
        QStringLiteral("Images BMP (*.bmp)"), QStringLiteral("Tous les fichiers (*.*)")});
    dialogue.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialogue.setSizeGripEnabled(true);
}

QString EnregistrerImage(const QImage& image, const QString& fichier)
{
    // The extension decides, exactly as typed: ".PNG" or ".jpeg" are not ours.
    const QString nom = QFileInfo(fichier).fileName();
    const int point = nom.lastIndexOf(QLatin1Char('.'));
    const QString extension = point < 0 ? QString() : nom.mid(point);
    QByteArray format;
    if (extension == QLatin1String(".bmp"))
        format = "bmp";
    else if (extension == QLatin1String(".png"))
        format = "png";
    else if (extension == QLatin1String(".jpg"))
        format = "jpg";
    else
        return QStringLiteral("Format de fichier inconnu.");

    const auto echec = [&fichier](const QString& raison) {
        return QStringLiteral("Impossible d'enregistrer l'image « %1 » :\n%2").arg(fichier, raison);
    };
    // Written beside the target and renamed over it once complete.
    QSaveFile sortie(fichier);
    if (!sortie.open(QIODevice::WriteOnly))
        return echec(sortie.errorString());
    QImageWriter writer(&sortie, format);
    if (!writer.write(image)) {
        sortie.cancelWriting();
        return echec(writer.errorString());
    }
    // A write that failed in the file's buffer shows only at the flush; commit() alone would
    // rename a short file over the old one.
    if (!sortie.flush() || !sortie.commit())
        return echec(sortie.errorString());
    return {};
}

QImage ImagePlateau(TChessBrd& plateau, int cote)
{
    const QSize affichee = plateau.size();
    if (cote <= 0 || affichee == QSize(cote, cote))
        return plateau.BoardPicture();
    // Drawn at the picture's size and back at once: the screen shows neither size change.
    plateau.resize(cote, cote);
    QImage image = plateau.BoardPicture();
    plateau.resize(affichee);
    return image;
}

bool ExporterPlateau(TChessBrd& plateau, const TExportPlateau& export_)
{
    QFileDialog& dialogue = *export_.Dialogue;
    if (export_.Executer(dialogue) != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return true;
    const QString erreur
        = EnregistrerImage(ImagePlateau(plateau, export_.Cote), dialogue.selectedFiles().constFirst());
    if (erreur.isEmpty())
        return true;
    export_.Erreur(erreur);
    return false;
}

} // namespace dorvalex
