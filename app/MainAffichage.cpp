// Board set-up and the display options, speeds and levels of the main window.
#include "ActeFonctions.h"
#include "BarreEvaluation.h"
#include "ImagePiece.h"
#include "LblRelief.h"
#include "Main.h"
#include "Niveaux.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMenu>

namespace dorvalex {

// The numbers fit together: 8 squares of 64 pixels and two borders of 30 make 8 * 64 + 2 * 30 =
// 572, the width and height given to the board. Changing one means recomputing the others.
void TfrmMain::ConfigurerEchiquier()
{
    Echiquier->setGeometry(8, 44, 572, 572);
    Echiquier->SetSizeOfSquare(64);
    Echiquier->SetSizeOfBorder(30);
    // The squares' colours show only when the wood textures are missing.
    Echiquier->SetSquareColorLight(0xEBD6B4);
    Echiquier->SetSquareColorDark(0xB48C64);
    Echiquier->SetSquareLight(QImage(QStringLiteral(":/textures/light.png")));
    Echiquier->SetSquareDark(QImage(QStringLiteral(":/textures/dark.png")));
    Echiquier->SetBorderColor(0x4A2E1C);
    Echiquier->SetBorderBitmap(QImage(QStringLiteral(":/textures/border.png")));
    QFont coordonnees(QStringLiteral("Arial"));
    coordonnees.setPixelSize(13);
    coordonnees.setBold(true);
    Echiquier->SetCoordFont(coordonnees);
    Echiquier->SetCoordFontColor(0xFFFFFF);
    Echiquier->SetDisplayCoords(CoordSet(West | North | East | South));
    // Pieces grow with the squares when the window grows.
    Echiquier->SetPieceReferenceSquare(64);
    Echiquier->SetResizeMinSize(0);
    Echiquier->SetResizeMaxSize(10000);
    Echiquier->SetThinkingPriority(tpLower);
    Echiquier->SetDragCursor(QCursor(Qt::SizeAllCursor));
    // The counters and the editor's menu take their pictures from the board's piece set, so they
    // are filled once the board is set up.
    MettreAJourImagesPieces();
}

// --- Orientation and piece set -------------------------------------------------------------------

void TfrmMain::mnuInverserPlateauExecute()
{
    // The tick is read as the wanted state, where the other menu handlers negate the stored option
    // instead.
    const bool etat = mnuInverserPlateau->isChecked();
    FConfig.XML().Options().Affichage().SetInverserPlateau(etat);
    OrienterPlateau(etat);
}

// Turns the board and everything tied to a side of it. The stored option is left alone, so
// OrienterPourLaPartie can turn the board for one game without changing the user's setting.
void TfrmMain::OrienterPlateau(bool flipped)
{
    // setChecked() does not emit triggered(), so ticking the entry here does not count as a click.
    // The tick follows the board, which may differ from the stored option.
    mnuInverserPlateau->setChecked(flipped);
    Echiquier->SetWhiteOnTop(flipped);
    BarreEvaluation->SetBlancsEnHaut(flipped);
    // The names are read before the pointers change places. Read afterwards, each would come from
    // the other player's label and the names would stay where they were on screen.
    const QString blancs = NomBlancs->text();
    const QString noirs = NomNoirs->text();
    // Both markers are cleared while the pointers still lead to the old shapes.
    TemoinBlancs->Effacer();
    TemoinNoirs->Effacer();
    // With flipped true, White's name goes to LblHaut and Black's to LblBas, matching a board with
    // White on top.
    NomBlancs = flipped ? LblHaut : LblBas;
    NomNoirs = flipped ? LblBas : LblHaut;
    TemoinBlancs = flipped ? ShapeHaut : ShapeBas;
    TemoinNoirs = flipped ? ShapeBas : ShapeHaut;
    NomBlancs->setText(blancs);
    NomNoirs->setText(noirs);
    PlacerReflexion();
}

// An empty path or one that is no file falls back on Pions2D.bmp. A file that exists but can't be
// used does not: the current pieces stay.
void TfrmMain::ChargerFichierPieces(const QString& path)
{
    QString fichier = path;
    if (fichier.isEmpty() || !QFileInfo(fichier).isFile())
        fichier = TActeFonctions::FichierDonnees(QStringLiteral("Pions2D.bmp"));
    if (fichier.isEmpty())
        return;
    // A file that is no picture, or has the wrong proportions, leaves the pieces as they were.
    const QImage jeu = TPieceSet::FromTwoRowPicture(QImageReader(fichier).read());
    // The null test comes first, so an unreadable picture never reaches the board. When the board
    // refuses the set, the other images are not rebuilt either.
    if (jeu.isNull() || !Echiquier->SetCustomPieceSet(jeu, TPieceSet::DetailFor(fichier)))
        return;
    MettreAJourImagesPieces();
}

void TfrmMain::mnuChoisirPiecesExecute()
{
    // The dialog is built at the first use and kept for later ones; the window, as its parent,
    // deletes it.
    if (!PictureDialog) {
        PictureDialog = new QFileDialog(this, QStringLiteral("Choisir les pièces"), FDossierProgramme);
        PictureDialog->setObjectName(QStringLiteral("PictureDialog"));
        PictureDialog->setAcceptMode(QFileDialog::AcceptOpen);
        PictureDialog->setFileMode(QFileDialog::ExistingFile);
        PictureDialog->setDefaultSuffix(QStringLiteral("bmp"));
        PictureDialog->setNameFilters(
            {QStringLiteral("Images bitmap (*.bmp)"), QStringLiteral("Tous les fichiers (*.*)")});
    }
    // Cancelling leaves both the stored path and the pieces untouched.
    if (Executer(*PictureDialog) != QDialog::Accepted || PictureDialog->selectedFiles().isEmpty())
        return;
    // Stored before loading: a file that turns out unusable is tried again at the next start.
    const QString chemin = QFileInfo(PictureDialog->selectedFiles().constFirst()).absoluteFilePath();
    FConfig.XML().Options().Affichage().SetPions(chemin);
    ChargerFichierPieces(chemin);
}

// Brings every piece picture outside the board into line with the board's set. It must run after
// each change of set, as ChargerFichierPieces does.
void TfrmMain::MettreAJourImagesPieces()
{
    // A null custom set means that the built-in pieces are in use.
    const bool integre = Echiquier->CustomPieceSet().isNull();
    FImagesPieces.Build(
        integre ? QImage(QStringLiteral(":/pieces/SETORMEAU40.png")) : Echiquier->CustomPieceSet(),
        integre ? QImage(QStringLiteral(":/pieces/SETORMEAU40@4x.png")) : Echiquier->CustomPieceSetDetail());
    // The map's key is the piece's letter, its value the label that shows it.
    for (auto it = FImagesCompteurs.cbegin(); it != FImagesCompteurs.cend(); ++it)
        it.value()->setPixmap(ImagePiece(&FImagesPieces, it.key(), 36));
    // The editor's menu shows each piece it puts on the board.
    for (QAction* article : ArticlesPopupPieces()) {
        // An entry without data gives 0, which is not above the space (32), so it gets no icon. A
        // 'P' (80) does.
        const char lettre = static_cast<char>(article->data().toInt());
        if (lettre > ' ')
            article->setIcon(QIcon(ImagePiece(&FImagesPieces, lettre, 24)));
    }
}

// --- Turning round for Black, and the move list's notation -------------------------------------

void TfrmMain::CreerActionsAffichage()
{
    mnuRetournerPourLesNoirs
        = new QAction(QStringLiteral("Retourner l'échiquier quand je joue les &Noirs"), this);
    mnuRetournerPourLesNoirs->setCheckable(true);
    connect(mnuRetournerPourLesNoirs, &QAction::triggered, this, &TfrmMain::mnuRetournerPourLesNoirsExecute);

    // An action group is exclusive by default: ticking one notation unticks the other.
    auto* groupe = new QActionGroup(this);
    const QString formes[2] = {QStringLiteral("&Cases de départ et d'arrivée (E2-E4)"),
        QStringLiteral("Notation &abrégée (e4, Cf3)")};
    for (int i = 0; i < 2; ++i) {
        mnuNotationHistorique[i] = new QAction(formes[i], this);
        mnuNotationHistorique[i]->setCheckable(true);
        groupe->addAction(mnuNotationHistorique[i]);
        // i is captured by value because the loop variable is gone when the entry is clicked.
        connect(mnuNotationHistorique[i], &QAction::triggered, this,
            [this, i] { AppliquerNotationHistorique(i); });
    }
}

// Only places actions that exist already: CreerActionsAffichage and CreerAnalyse must both have
// run before it.
void TfrmMain::CreerMenusAffichage(QMenu* affichage)
{
    affichage->addSeparator();
    affichage->addAction(mnuAnalyse);
    affichage->addAction(mnuBarreEvaluation);
    affichage->addSeparator();
    affichage->addAction(mnuRetournerPourLesNoirs);
    QMenu* notation = affichage->addMenu(QStringLiteral("Notation des coups dans l'&historique"));
    notation->addAction(mnuNotationHistorique[0]);
    notation->addAction(mnuNotationHistorique[1]);
}

// The option is stored first because OrienterPourLaPartie reads it back to decide which way the
// board faces.
void TfrmMain::AppliquerRetournerPourLesNoirs(bool value)
{
    FConfig.XML().Options().Affichage().SetRetournerPourLesNoirs(value);
    mnuRetournerPourLesNoirs->setChecked(value);
    OrienterPourLaPartie();
}

void TfrmMain::mnuRetournerPourLesNoirsExecute()
{
    AppliquerRetournerPourLesNoirs(!FConfig.XML().Options().Affichage().RetournerPourLesNoirs());
}

// Works out the side on top from the two options and from who plays, and turns the board only if
// it differs.
void TfrmMain::OrienterPourLaPartie()
{
    const TXMLAffichageType affichage = FConfig.XML().Options().Affichage();
    // True only for a person with Black against a computer with White. Two people or two computers
    // do not turn the board.
    const bool personneNoirs = Partie->Ordinateur(true) && !Partie->Ordinateur(false);
    // The options are joined by "or", so they do not cancel out: with InverserPlateau set, White
    // is on top whoever plays Black.
    const bool retourne = affichage.InverserPlateau() || (affichage.RetournerPourLesNoirs() && personneNoirs);
    // Leaving here also spares the turn markers, which OrienterPlateau would clear.
    if (retourne == Echiquier->WhiteOnTop())
        return;
    OrienterPlateau(retourne);
    // OrienterPlateau has cleared both markers, so the side to move is shown again at its new
    // place.
    MontrerTrait();
}

// Answers from the menu's tick, not from the stored option.
TFormeHistorique TfrmMain::FormeHistorique() const
{
    return mnuNotationHistorique[1]->isChecked() ? TFormeHistorique::Abregee : TFormeHistorique::Cases;
}

void TfrmMain::AppliquerNotationHistorique(int value)
{
    // Anything but short notation is the squares' form.
    const int forme = value == 1 ? 1 : 0;
    FConfig.XML().Options().Affichage().SetNotationHistorique(forme);
    // Ticked before the list is rewritten, since FormeHistorique reads this tick. forme is 0 or 1,
    // so the index stays within the array.
    mnuNotationHistorique[forme]->setChecked(true);
    RecrireListe();
}

// --- Coordinates and lines -----------------------------------------------------------------------

void TfrmMain::AppliquerCoordonnees(bool shown)
{
    // The option, the menu's tick and the board are set together here; the menu handler relies on
    // the stored value being current when it negates it.
    FConfig.XML().Options().Affichage().SetCoordonnees(shown);
    mnuCoordonnes->setChecked(shown);
    // An empty set shows coordinates on no side.
    Echiquier->SetDisplayCoords(shown ? CoordSet(West | North | East | South) : CoordSet());
}

void TfrmMain::mnuCoordonnesExecute()
{
    AppliquerCoordonnees(!FConfig.XML().Options().Affichage().Coordonnees());
}

void TfrmMain::AppliquerBordures(bool shown)
{
    FConfig.XML().Options().Affichage().SetBordures(shown);
    mnuBordures->setChecked(shown);
    Echiquier->SetBoardLines(shown);
}

void TfrmMain::mnuBorduresExecute()
{
    AppliquerBordures(!FConfig.XML().Options().Affichage().Bordures());
}

void TfrmMain::AppliquerDernierCoup(bool shown)
{
    FConfig.XML().Options().Affichage().SetDernierCoup(shown);
    mnuDernierCoup->setChecked(shown);
    Echiquier->SetShowLastMove(shown);
}

void TfrmMain::mnuDernierCoupExecute()
{
    AppliquerDernierCoup(!FConfig.XML().Options().Affichage().DernierCoup());
}

// --- Speed and level -----------------------------------------------------------------------------

void TfrmMain::AppliquerVitesse(int value)
{
    // Any value other than instant (0) and slow (2) is the normal speed.
    const int vitesse = (value == 0 || value == 2) ? value : 1;
    // Instant speed turns the animation off altogether, and its delay is then 0.
    Echiquier->SetAnimateMoves(vitesse != 0);
    // At the normal speed each pixel step lasts at least a millisecond, so that a piece slides
    // across a few squares in about a quarter of a second instead of flashing over.
    Echiquier->SetAnimationDelay(vitesse == 2 ? 12 : vitesse == 1 ? 1 : 0);
    mnuVitesse[vitesse]->setChecked(true);
    // The corrected value is stored: 7 becomes 1, which is also a valid index for mnuVitesse.
    FConfig.XML().Options().Jeu().SetVitesse(vitesse);
}

void TfrmMain::AppliquerNiveau(int value)
{
    FConfig.XML().Options().Jeu().SetNiveau(value);
    // A level that the menu does not offer gives a negative index; the entry of level 1 is ticked
    // then.
    const int index = IndexNiveau(value);
    mnuNiveau[index >= 0 ? index : IndexNiveau(1)]->setChecked(true);
    // "Maître" (9) has its own search, which keeps to its time per move.
    Echiquier->SetMasterLevel(value == 9);
    // Going from 9 to 3 first turns the master search off, then sets the depth to 3.
    Echiquier->SetSearchDepth(value);
}

// The clamped time is what gets stored, ticked and used: 45 becomes 30 and 0 becomes 1.
void TfrmMain::AppliquerTempsMaitre(int secondes)
{
    // Between 1 second and 30, the longest offered: the computer never thinks longer.
    const int temps = std::clamp(secondes, 1, 30);
    FConfig.XML().Options().Jeu().SetTempsMaitre(temps);
    // Each entry holds its time in seconds as its data.
    for (QAction* a : mnuTempsMaitre)
        a->setChecked(a->data().toInt() == temps);
    // The board takes the time multiplied by 1000: 5 seconds are passed as 5000.
    Echiquier->SetMasterMoveTime(temps * 1000);
}

} // namespace dorvalex
