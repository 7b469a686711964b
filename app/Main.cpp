/*
 * Builds the main window, connects it to the game session and carries the settings in and out. The
 * constructor makes the widgets, then the board's driver and the session over them, then actions
 * and menus, and connects everything before FormCreate applies the settings. From then on the
 * session's signals refresh the display, while menu actions and buttons call the window's
 * handlers. Dialogs, messages, time and sounds pass through FEnv, whose functions replace the
 * usual ones when they are set. closeEvent saves the settings, or the destructor if the window was
 * never closed.
 */
#include "Main.h"

#include "About.h"
#include "ActeFonctions.h"
#include "Analyse.h"
#include "BarreEvaluation.h"
#include "Don.h"
#include "EtiquetteOuverture.h"
#include "JoueurSons.h"
#include "LblRelief.h"
#include "ListeCoups.h"
#include "ModeleParties.h"
#include "Moteurs.h"
#include "Niveaux.h"
#include "Ouvrir.h"
#include "PanneauRepliable.h"
#include "PlateauEchiquier.h"
#include "ShapeTrait.h"
#include "SiteWeb.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace dorvalex {

namespace {

// The panels' unfolded heights, caption included. The move list's panel also holds the entry
// of typed moves: it takes the column's spare height, all four panels still fitting unfolded.
constexpr int kHauteurHistorique = 225;
constexpr int kHauteurHorloge = 124;
constexpr int kHauteurPieces = 164;
constexpr int kHauteurConseils = 108;
constexpr int kLargeurClasseur = 291;

QLabel* Titre(const QString& texte, QWidget* parent)
{
    auto* label = new QLabel(texte, parent);
    QFont f = label->font();
    f.setPixelSize(11);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(96, 96, 96));
    label->setPalette(pal);
    return label;
}

QLabel* Duree(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("00:00:00"), parent);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(17);
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Milliseconds since the first call of this function, which starts the timer. The value has no
// meaning as a time of day; only the difference between two calls counts.
qint64 HorlogeMonotone()
{
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return depart.elapsed();
}

} // namespace

TfrmMain::TfrmMain(TEnvironnement environnement, QWidget* parent)
    : QMainWindow(parent)
    , FEnv(std::move(environnement))
{
    // Must come first: it creates Echiquier, which the next line dereferences, and the session in
    // turn is built on FPlateau.
    CreerFenetre();
    FPlateau = std::make_unique<TPlateauEchiquier>(*Echiquier);
    // The session asks for the time through this function, so a clock given in the environment
    // also governs the game's clocks.
    Partie = std::make_unique<TPartieEnCours>(*FPlateau, [this] { return Maintenant(); });
    CreerActions();
    CreerMenus();
    ConfigurerEchiquier();
    // The connections come after the objects they join, and before FormCreate, so that a signal
    // sent while the settings are applied already finds its receiver.
    BrancherEvenements();
    FormCreate();
}

// Takes apart by hand what Qt's own order would take apart too late: child widgets left alone are
// deleted by the base class destructor, after the members of this class have gone. FFermee is set
// by closeEvent once it has saved the settings; only without it are they saved here, and then an
// error is not shown.
TfrmMain::~TfrmMain()
{
    // The analysis panel is hidden as the window's widgets go, after this body: what it says
    // then must not reach a window already taken apart.
    if (Analyse)
        disconnect(Analyse, nullptr, this, nullptr);
    // The session goes before the board it drives.
    Partie.reset();
    FPlateau.reset();
    // The games list reads the window's PGN: it goes first.
    delete frmOuvrir;
    frmOuvrir = nullptr;
    // A window that was never closed normally still keeps what the user changed.
    if (!FFermee)
        FConfig.Enregistrer();
    TActeFonctions::CurseurNormal();
}

// --- Building the window -------------------------------------------------------------------------

void TfrmMain::CreerFenetre()
{
    setWindowTitle(QStringLiteral("Dorvalex"));
    // The window grows from its smallest size; the board grows with it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/images/dorvalex.png")));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The layout relies on this minimum: below it the fixed column of panels and the smallest
    // board would not fit side by side.
    client->setMinimumSize(LargeurClient, HauteurClient);
    client->resize(LargeurClient, HauteurClient);
    // From here on each resize of the client area reaches DisposerFenetre through eventFilter.
    // That method uses widgets created further down, so the filter is installed after the explicit
    // resize above, which therefore does not go through it.
    client->installEventFilter(this);
    FClient = client;
    setCentralWidget(client);

    QFont fontNoms(QStringLiteral("Arial"));
    fontNoms.setPixelSize(21);
    fontNoms.setBold(true);

    ShapeHaut = new TShapeTrait(client);
    ShapeHaut->setGeometry(8, 3, 572, 40);
    LblHaut = new TLblRelief(client);
    LblHaut->setGeometry(8, 6, 572, 33);
    LblHaut->setFont(fontNoms);
    LblHaut->setText(QStringLiteral("Noirs"));

    Echiquier = new TChessBrd(client);
    Echiquier->setObjectName(QStringLiteral("Echiquier"));

    ShapeBas = new TShapeTrait(client);
    // These fixed places match what DisposerFenetre computes for a board of side 572 with y at 0:
    // 46 + 572 = 618 for this mark and 48 + 572 = 620 for the name over it. A change to one set of
    // numbers calls for the same change in the other.
    ShapeBas->setGeometry(8, 618, 572, 40);
    LblBas = new TLblRelief(client);
    LblBas->setGeometry(8, 620, 572, 33);
    LblBas->setFont(fontNoms);
    LblBas->setText(QStringLiteral("Blancs"));

    // The thinking text, right-aligned over the thinking side's mark, beside its name.
    LblReflexion = new QLabel(client);
    LblReflexion->setObjectName(QStringLiteral("LblReflexion"));
    LblReflexion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The text lies over other widgets, so the mouse must pass through it.
    LblReflexion->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont fontReflexion = LblReflexion->font();
    fontReflexion.setPixelSize(13);
    fontReflexion.setItalic(true);
    LblReflexion->setFont(fontReflexion);
    QPalette grisFonce = LblReflexion->palette();
    grisFonce.setColor(QPalette::WindowText, QColor(64, 64, 64));
    LblReflexion->setPalette(grisFonce);
    LblReflexion->hide();

    Classeur = new QWidget(client);
    Classeur->setObjectName(QStringLiteral("Classeur"));
    Classeur->setGeometry(LargeurClient - kLargeurClasseur, 0, kLargeurClasseur, HauteurClient);
    Classeur->setAutoFillBackground(true);
    QPalette blanc = Classeur->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    Classeur->setPalette(blanc);
    FSeparation = new QWidget(Classeur);
    FSeparation->setGeometry(0, 0, 1, HauteurClient);
    FSeparation->setAutoFillBackground(true);
    QPalette trait = FSeparation->palette();
    trait.setColor(QPalette::Window, palette().color(QPalette::Mid));
    FSeparation->setPalette(trait);

    CreerPanneaux();
    CreerAnalyse();

    // A single shot, started at the end of FormCreate when the environment asks for an automatic
    // start; TempoDemarrageTimer then ends the start-up.
    TempoDemarrage = new QTimer(this);
    TempoDemarrage->setInterval(500);
    TempoDemarrage->setSingleShot(true);

    // The same four widgets named by colour instead of by place. White is at the bottom to begin
    // with; code that shows a player's name or turn should use these pointers and not Haut or Bas.
    NomBlancs = LblBas;
    NomNoirs = LblHaut;
    TemoinBlancs = ShapeBas;
    TemoinNoirs = ShapeHaut;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed: the event still goes on to the base class and to the client
    // widget, so nothing is consumed here.
    if (watched == FClient && event->type() == QEvent::Resize)
        DisposerFenetre();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::DisposerFenetre()
{
    // The sizes never go below the smallest client area, so the computations that follow start
    // from usable numbers even if the widget is momentarily smaller.
    const int largeur = std::max(FClient->width(), LargeurClient);
    const int hauteur = std::max(FClient->height(), HauteurClient);
    Classeur->setGeometry(largeur - kLargeurClasseur, 0, kLargeurClasseur, hauteur);
    FSeparation->setGeometry(0, 0, 1, hauteur);

    // The board's column: 8 pixels left of the board, 12 between it and the panels, a name
    // band of 44 pixels above it and one of 46 below. At the smallest size the board has
    // squares of 64 pixels; beyond, whole squares as large as the column allows.
    // The evaluation bar, when shown, stands left of the board.
    const int barre = BarreEvaluation->isVisibleTo(FClient) ? TBarreEvaluation::Largeur + 6 : 0;
    // The 20 is the 8 pixels on the left plus the 12 before the panels, and the 90 below is the
    // two name bands, 44 + 46. The bar's width is zero when it is hidden; isVisibleTo answers for
    // the bar itself, even while the window is not shown yet.
    const int largeurColonne = largeur - kLargeurClasseur - 20 - barre;
    const int hauteurColonne = hauteur - 90;
    const int bord = Echiquier->SizeOfBorder();
    const int cote0 = std::min(largeurColonne, hauteurColonne);
    const int caseMin = (CoteEchiquier - 2 * bord) / 8;
    // The border is taken off, the rest is divided into eight whole squares and the border is
    // added back. With a border of 10 and 705 pixels free, (705 - 20) / 8 gives squares of 85 and
    // a side of 8 * 85 + 20 = 700. The pixels left over are shared out by x and y to centre the
    // board.
    const int cote = 8 * std::max(caseMin, (cote0 - 2 * bord) / 8) + 2 * bord;
    const int x = 8 + barre + std::max(0, (largeurColonne - cote) / 2);
    const int y = std::max(0, (hauteurColonne - cote) / 2);

    ShapeHaut->setGeometry(x, y + 3, cote, 40);
    LblHaut->setGeometry(x, y + 6, cote, 33);
    Echiquier->setGeometry(x, y + 44, cote, cote);
    ShapeBas->setGeometry(x, y + 46 + cote, cote, 40);
    LblBas->setGeometry(x, y + 48 + cote, cote, 33);
    // The bar covers the eight rows of squares only, without the board's border, so its height can
    // be compared with the board.
    BarreEvaluation->setGeometry(x - barre, y + 44 + bord, TBarreEvaluation::Largeur, cote - 2 * bord);
    // Comes last because the thinking text stands over one of the marks that have just been
    // placed.
    PlacerReflexion();
}

void TfrmMain::MontrerFenetre()
{
    // Read once here; the place was written by GarderFenetre at an earlier closing.
    const TXMLFenetreType gardee = FConfig.XML().Options().Affichage().Fenetre();
    const QRect place(gardee.Gauche(), gardee.Haut(), gardee.Largeur(), gardee.Hauteur());
    // A place on no screen any more (a screen unplugged) is forgotten: the window is centred.
    bool visible = false;
    // One overlapping screen is enough, even if only a corner of the window shows on it. A
    // rectangle of zero width and height meets no screen, so a window without a kept place is
    // centred as well.
    for (const QScreen* ecran : QGuiApplication::screens())
        visible = visible || ecran->availableGeometry().intersects(place);
    if (place.width() > 0 && place.height() > 0) {
        // A kept size smaller than what the window now needs is raised to the minimum.
        const QSize taille = place.size().expandedTo(minimumSizeHint());
        // The place kept is the client area's, as the window system gives it.
        if (visible)
            setGeometry(QRect(place.topLeft(), taille));
        else
            resize(taille);
    }
    // The normal geometry was set just before, so a window shown maximised has a size to return to
    // when it is restored.
    if (gardee.Agrandie())
        showMaximized();
    else
        show();
    // Done after show(), because the frame's size is only counted in frameGeometry() once the
    // window is on screen. The window moves by the distance between the two centres: with the
    // frame's centre at (500, 400) and the screen's at (960, 540), it goes 460 to the right and
    // 140 down.
    if (!visible && !gardee.Agrandie()) {
        if (const QScreen* ecran = screen())
            move(ecran->availableGeometry().center() - frameGeometry().center() + pos());
    }
}

void TfrmMain::GarderFenetre()
{
    const TXMLFenetreType gardee = FConfig.XML().Options().Affichage().Fenetre();
    // A maximised window keeps the size it will come back to.
    const QRect place = isMaximized() ? normalGeometry() : geometry();
    // Without a valid geometry the place kept earlier stays as it was.
    if (!place.isValid())
        return;
    gardee.SetGauche(place.left());
    gardee.SetHaut(place.top());
    gardee.SetLargeur(place.width());
    gardee.SetHauteur(place.height());
    gardee.SetAgrandie(isMaximized());
}

void TfrmMain::CreerPanneaux()
{
    // One column holds all the panels; each panel below fills the widget returned by its
    // Contenu(), and is added to the column at the end of the method.
    auto* pile = new QVBoxLayout(Classeur);
    pile->setContentsMargins(8, 8, 8, 8);
    pile->setSpacing(8);

    // Move list and its navigation buttons.
    PanHistorique = new TPanneauRepliable(QStringLiteral("<b>Historique</b>"), kHauteurHistorique, Classeur);
    {
        // The opening's name over the whole panel, then the moves beside their buttons.
        auto* pile = new QVBoxLayout(PanHistorique->Contenu());
        pile->setContentsMargins(6, 6, 6, 6);
        pile->setSpacing(4);
        auto* ligne = new QHBoxLayout;
        ligne->setSpacing(6);
        ListeCoups = new TListeCoups(PanHistorique->Contenu());
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPixelSize(11);
        ListeCoups->setFont(f);
        // The result of a finished game, under the moves.
        LblResultat = new QLabel(PanHistorique->Contenu());
        LblResultat->setObjectName(QStringLiteral("LblResultat"));
        LblResultat->setWordWrap(true);
        QFont gras = LblResultat->font();
        gras.setBold(true);
        LblResultat->setFont(gras);
        LblResultat->hide();
        // After a move taken back, where play goes on.
        LblReprise = new QLabel(PanHistorique->Contenu());
        LblReprise->setObjectName(QStringLiteral("LblReprise"));
        LblReprise->setWordWrap(true);
        QFont italique = LblReprise->font();
        italique.setItalic(true);
        LblReprise->setFont(italique);
        LblReprise->hide();
        LblPause = new QLabel(
            QStringLiteral("Partie en pause : les pendules sont arrêtées."), PanHistorique->Contenu());
        LblPause->setObjectName(QStringLiteral("LblPause"));
        LblPause->setWordWrap(true);
        LblPause->setFont(italique);
        LblPause->hide();
        // The loaded game's comment of the move shown.
        LblCommentaire = new QLabel(PanHistorique->Contenu());
        LblCommentaire->setObjectName(QStringLiteral("LblCommentaire"));
        LblCommentaire->setWordWrap(true);
        LblCommentaire->setTextFormat(Qt::PlainText);
        LblCommentaire->setFont(f);
        LblCommentaire->hide();
        // The label is given the board itself, so CreerPanneaux can only run once Echiquier
        // exists.
        LblOuverture = new TEtiquetteOuverture(*Echiquier, FEnv.TableOuvertures, PanHistorique->Contenu());
        pile->addWidget(LblOuverture);
        pile->addLayout(ligne, 1);
        auto* colonne = new QVBoxLayout;
        colonne->setSpacing(4);
        // The list alone stretches. The labels under it take no room while hidden, so a comment, a
        // pause notice or a result shortens the list when it appears and gives the space back when
        // it goes.
        colonne->addWidget(ListeCoups, 1);
        colonne->addWidget(LblCommentaire);
        colonne->addWidget(LblReprise);
        colonne->addWidget(LblPause);
        colonne->addWidget(LblResultat);
        CreerSaisie(colonne);
        ligne->addLayout(colonne, 1);
        auto* boutons = new QVBoxLayout;
        boutons->setSpacing(4);
        BttnDebut = new QPushButton(QStringLiteral("Début"), PanHistorique->Contenu());
        BttnPrecedent = new QPushButton(QStringLiteral("Précédent"), PanHistorique->Contenu());
        BttnSuivant = new QPushButton(QStringLiteral("Suivant"), PanHistorique->Contenu());
        BttnDernier = new QPushButton(QStringLiteral("Dernier"), PanHistorique->Contenu());
        const QStyle::StandardPixmap icones[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
            QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
        // Both arrays run in the same order; the loop pairs each button with its icon by index.
        QPushButton* liste[4] = {BttnDebut, BttnPrecedent, BttnSuivant, BttnDernier};
        for (int i = 0; i < 4; ++i) {
            liste[i]->setIcon(style()->standardIcon(icones[i]));
            // A click on these buttons leaves the keyboard focus where it was, for instance in the
            // list of moves.
            liste[i]->setFocusPolicy(Qt::NoFocus);
            liste[i]->setFixedWidth(96);
            boutons->addWidget(liste[i]);
        }
        boutons->addStretch(1);
        ligne->addLayout(boutons);
    }

    // Clocks and date of the game.
    PanHorloge = new TPanneauRepliable(QStringLiteral("<b>Temps de jeu</b>"), kHauteurHorloge, Classeur);
    {
        auto* grille = new QGridLayout(PanHorloge->Contenu());
        grille->setContentsMargins(12, 6, 12, 8);
        grille->setHorizontalSpacing(16);
        grille->setVerticalSpacing(0);
        LblDureeBlancs = Duree(PanHorloge->Contenu());
        LblDureeNoirs = Duree(PanHorloge->Contenu());
        LblDureeTotale = Duree(PanHorloge->Contenu());
        LblDepart = Duree(PanHorloge->Contenu());
        LblDepart->setText(QStringLiteral("00/00/0000"));
        grille->addWidget(Titre(QStringLiteral("Blancs"), PanHorloge->Contenu()), 0, 0);
        grille->addWidget(LblDureeBlancs, 1, 0);
        grille->addWidget(Titre(QStringLiteral("Noirs"), PanHorloge->Contenu()), 0, 1);
        grille->addWidget(LblDureeNoirs, 1, 1);
        // Row 2 holds no widget: it is the 6-pixel gap between the players' times and the second
        // pair. The stretch on row 5, equally empty, keeps everything at the top.
        grille->setRowMinimumHeight(2, 6);
        grille->addWidget(Titre(QStringLiteral("Total"), PanHorloge->Contenu()), 3, 0);
        grille->addWidget(LblDureeTotale, 4, 0);
        grille->addWidget(Titre(QStringLiteral("Date de la partie"), PanHorloge->Contenu()), 3, 1);
        grille->addWidget(LblDepart, 4, 1);
        grille->setRowStretch(5, 1);
    }

    // Captured pieces: Black's pieces above, White's below, a counter under each picture.
    PanPiecesCapturees
        = new TPanneauRepliable(QStringLiteral("<b>Pièces capturées</b>"), kHauteurPieces, Classeur);
    {
        auto* grille = new QGridLayout(PanPiecesCapturees->Contenu());
        grille->setContentsMargins(10, 4, 10, 4);
        grille->setHorizontalSpacing(4);
        grille->setVerticalSpacing(0);
        const char lettres[2][5] = {{'p', 'n', 'b', 'r', 'q'}, {'P', 'N', 'B', 'R', 'Q'}};
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(true);
        // Each piece takes two grid rows, its picture on rang * 2 and its counter just below. The
        // counter's name comes from (rang * 5 + col + 1) % 10: the black pawn gives 1, and the
        // white queen, rang 1 and col 4, gives 10 % 10 = 0, hence Label0.
        for (int rang = 0; rang < 2; ++rang) {
            for (int col = 0; col < 5; ++col) {
                const char lettre = lettres[rang][col];
                auto* image = new QLabel(PanPiecesCapturees->Contenu());
                image->setFixedSize(40, 40);
                image->setAlignment(Qt::AlignCenter);
                auto* compteur = new QLabel(QStringLiteral("0"), PanPiecesCapturees->Contenu());
                compteur->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                compteur->setFont(f);
                // Label1..Label5 for the upper row, Label6..Label9 and Label0 for the lower one.
                compteur->setObjectName(QStringLiteral("Label%1").arg((rang * 5 + col + 1) % 10));
                grille->addWidget(image, rang * 2, col, Qt::AlignHCenter);
                grille->addWidget(compteur, rang * 2 + 1, col);
                // Counters and pictures are stored under the piece's letter, so they can be
                // reached without knowing the grid; upper case is White.
                FCompteurs.insert(lettre, compteur);
                FImagesCompteurs.insert(lettre, image);
            }
        }
    }

    // Hint.
    PanConseils = new TPanneauRepliable(QStringLiteral("<b>Conseil de jeu</b>"), kHauteurConseils, Classeur);
    {
        auto* colonne = new QVBoxLayout(PanConseils->Contenu());
        colonne->setContentsMargins(10, 8, 10, 8);
        colonne->setSpacing(6);
        BttnConseil = new QPushButton(QStringLiteral("Demander conseil"), PanConseils->Contenu());
        BttnConseil->setFocusPolicy(Qt::NoFocus);
        LblConseil
            = new QLabel(QStringLiteral("Vous n'avez pas demandé de conseil."), PanConseils->Contenu());
        LblConseil->setWordWrap(true);
        colonne->addWidget(BttnConseil, 0, Qt::AlignLeft);
        colonne->addWidget(LblConseil);
        colonne->addStretch(1);
    }

    // Created with the others and placed last in the column, but hidden: it takes no room there.
    PanAide = new TPanneauRepliable(QStringLiteral("<b>Aide</b>"), kHauteurConseils, Classeur);
    PanAide->hide();

    // The order of this list is the order of the panels from top to bottom. The stretch added
    // after it takes the height that folded panels leave free, so the captions stay together at
    // the top.
    for (TPanneauRepliable* panneau : {PanHistorique, PanHorloge, PanPiecesCapturees, PanConseils, PanAide})
        pile->addWidget(panneau);
    pile->addStretch(1);
}

void TfrmMain::CreerActions()
{
    // Makes an action owned by the window. Adding it to the window as well as to a menu lets its
    // shortcuts work wherever the focus is in the window. Two actions must not share a key there:
    // Qt would treat it as ambiguous and trigger neither.
    auto action = [this](const QString& texte, std::initializer_list<QKeySequence> touches = {}) {
        auto* a = new QAction(texte, this);
        a->setShortcuts(QList<QKeySequence>(touches));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };

    mnuNouveau
        = action(QStringLiteral("&Nouveau"), {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::Key_F2)});
    mnuNouveau->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    mnuOuvrir
        = action(QStringLiteral("&Ouvrir"), {QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::Key_F3)});
    mnuOuvrir->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    mnuEnregistrer = action(QStringLiteral("&Enregistrer la partie"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    mnuEnregistrer->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    mnuEnregistrerPlateau
        = action(QStringLiteral("&Couleurs"), {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C)});
    mnuEnregistrerPlateauNB
        = action(QStringLiteral("&Noir et blanc"), {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_N)});
    mnuQuitter = action(
        QStringLiteral("&Quitter"), {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    mnuAnnulerCoup = action(QStringLiteral("&Annuler le coup"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    mnuAnnulerCoup->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    mnuRetablirCoup = action(QStringLiteral("&Rétablir le coup"), {QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mnuRetablirCoup->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    mnuJouerMaintenant
        = action(QStringLiteral("&Jouer maintenant"), {QKeySequence(Qt::CTRL | Qt::Key_Space)});
    mnuPause = action(QStringLiteral("Pa&use"), {QKeySequence(Qt::Key_Pause)});
    mnuPause->setCheckable(true);
    // Nothing can be taken back, played or paused before a game exists; MettreAJourCommandes is
    // called when the session reports a change in its commands.
    for (QAction* a : {mnuAnnulerCoup, mnuRetablirCoup, mnuJouerMaintenant, mnuPause})
        a->setEnabled(false);

    mnuSon = action(QStringLiteral("&Muet"), {QKeySequence(Qt::CTRL | Qt::Key_M)});
    mnuSon->setCheckable(true);
    mnuLivre = action(QStringLiteral("&Livre d'ouvertures"));
    mnuLivre->setCheckable(true);

    // An action group is exclusive by default: ticking one speed clears the others. The groups for
    // the level, the Master's time and the right click rely on the same rule.
    FGroupeVitesse = new QActionGroup(this);
    const QString vitesses[3]
        = {QStringLiteral("&Instantané"), QStringLiteral("&Normal"), QStringLiteral("&Lent")};
    for (int i = 0; i < 3; ++i) {
        // The key codes of the digits follow one another, so i = 0, 1, 2 gives Ctrl+1, Ctrl+2 and
        // Ctrl+3.
        mnuVitesse[i] = action(vitesses[i], {QKeySequence(Qt::CTRL | (Qt::Key_1 + i))});
        mnuVitesse[i]->setCheckable(true);
        FGroupeVitesse->addAction(mnuVitesse[i]);
    }
    FGroupeNiveau = new QActionGroup(this);
    // The array of actions is sized apart from the table of levels; a level added to the table
    // alone stops the build here instead of overrunning the array.
    static_assert(std::tuple_size_v<decltype(mnuNiveau)> == Niveaux.size());
    for (std::size_t i = 0; i < Niveaux.size(); ++i) {
        mnuNiveau[i] = action(TexteNiveau(Niveaux[i]));
        mnuNiveau[i]->setCheckable(true);
        // The action carries the level's own value, which the handler reads back, so the order of
        // the menu can change without changing what is applied.
        mnuNiveau[i]->setData(Niveaux[i].valeur);
        FGroupeNiveau->addAction(mnuNiveau[i]);
    }
    FGroupeTempsMaitre = new QActionGroup(this);
    const int temps[5] = {1, 2, 5, 10, 30};
    for (int i = 0; i < 5; ++i) {
        mnuTempsMaitre[i] = action(
            temps[i] == 1 ? QStringLiteral("1 seconde") : QStringLiteral("%1 secondes").arg(temps[i]));
        mnuTempsMaitre[i]->setCheckable(true);
        // The seconds travel with the action, as the level's value does; the handler never parses
        // the caption.
        mnuTempsMaitre[i]->setData(temps[i]);
        FGroupeTempsMaitre->addAction(mnuTempsMaitre[i]);
    }

    // Ctrl+M belongs to "Muet" alone.
    mnuClicDroit = action(QStringLiteral("&Afficher les mouvements possibles"));
    mnuPopup = action(QStringLiteral("Activer le &didacticiel"), {QKeySequence(Qt::CTRL | Qt::Key_D)});
    FGroupeClicDroit = new QActionGroup(this);
    for (QAction* a : {mnuClicDroit, mnuPopup}) {
        a->setCheckable(true);
        FGroupeClicDroit->addAction(a);
    }
    // One of the two must start ticked: an exclusive group allows no more than one, but does not
    // choose it.
    mnuClicDroit->setChecked(true);

    mnuInverserPlateau
        = action(QStringLiteral("&Retourner le plateau"), {QKeySequence(Qt::CTRL | Qt::Key_R)});
    mnuInverserPlateau->setCheckable(true);
    mnuChoisirPieces = action(QStringLiteral("&Modifier les pièces"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    mnuCoordonnes = action(QStringLiteral("&Afficher les coordonnées"), {QKeySequence(Qt::CTRL | Qt::Key_C)});
    mnuCoordonnes->setCheckable(true);
    mnuBordures = action(QStringLiteral("&Afficher les bordures"), {QKeySequence(Qt::CTRL | Qt::Key_B)});
    mnuBordures->setCheckable(true);
    mnuDernierCoup = action(QStringLiteral("Afficher le &dernier coup"));
    mnuDernierCoup->setCheckable(true);

    // Ctrl+C is the coordinates' own: the clipboard commands take Ctrl+Shift and Ctrl+V.
    mnuCopierPosition
        = action(QStringLiteral("Copier la &position"), {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F)});
    mnuCollerPosition = action(QStringLiteral("Co&ller une position"), {QKeySequence(Qt::CTRL | Qt::Key_V)});
    mnuCopierPartie
        = action(QStringLiteral("Copier la p&artie"), {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P)});

    CreerActionsSaisie();
    CreerActionsAffichage();
    CreerActionsFinPartie();

    mnuDon = action(QStringLiteral("Faire un &don"));
    mnuAProposDe = action(QStringLiteral("A &propos de Dorvalex..."));
}

void TfrmMain::CreerMenus()
{
    // The menus only arrange actions that CreerActions has made, so it has to run before. Each
    // action is the same object in the menu and under its shortcut, and its tick and enabled state
    // need setting in one place only.
    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->addAction(mnuNouveau);
    fichier->addAction(mnuOuvrir);
    fichier->addAction(mnuEnregistrer);
    fichier->addSeparator();
    // "&Enregistrer la partie" has the E.
    QMenu* exporter = fichier->addMenu(QStringLiteral("E&xporter le plateau de jeu"));
    exporter->addAction(mnuEnregistrerPlateau);
    exporter->addAction(mnuEnregistrerPlateauNB);
    fichier->addSeparator();
    fichier->addAction(mnuCopierPosition);
    fichier->addAction(mnuCollerPosition);
    fichier->addAction(mnuCopierPartie);
    fichier->addSeparator();
    fichier->addAction(mnuQuitter);

    QMenu* jeu = menuBar()->addMenu(QStringLiteral("&Jeu"));
    // A greyed take-back says why.
    jeu->setToolTipsVisible(true);
    jeu->addAction(mnuAnnulerCoup);
    jeu->addAction(mnuRetablirCoup);
    jeu->addAction(mnuJouerMaintenant);
    jeu->addAction(mnuPause);
    CreerMenusFinPartie(jeu);
    jeu->addSeparator();
    jeu->addAction(mnuSon);
    jeu->addSeparator();
    QMenu* vitesse = jeu->addMenu(QStringLiteral("&Vitesse"));
    vitesse->addActions(FGroupeVitesse->actions());
    QMenu* niveau = jeu->addMenu(QStringLiteral("&Difficulté"));
    niveau->addActions(FGroupeNiveau->actions());
    QMenu* tempsMaitre = niveau->addMenu(QStringLiteral("&Temps par coup du niveau Maître"));
    tempsMaitre->addActions(FGroupeTempsMaitre->actions());
    jeu->addAction(mnuLivre);
    jeu->addAction(QStringLiteral("M&oteurs…"), this, [this] { OuvrirMoteurs(this, XMLConfig()); });
    // This action is born here, not in CreerActions, already connected to its handler; until
    // CreerMenus has run the pointer is not to be used.
    mnuAnalyserPartie
        = jeu->addAction(QStringLiteral("Anal&yser la partie…"), this, &TfrmMain::mnuAnalyserPartieExecute);
    QMenu* clicDroit = jeu->addMenu(QStringLiteral("Action sur &clic droit"));
    clicDroit->addAction(mnuClicDroit);
    clicDroit->addAction(mnuPopup);
    CreerMenusSaisie(jeu);

    QMenu* affichage = menuBar()->addMenu(QStringLiteral("&Affichage"));
    affichage->addAction(mnuInverserPlateau);
    affichage->addAction(mnuChoisirPieces);
    affichage->addSeparator();
    affichage->addAction(mnuCoordonnes);
    affichage->addAction(mnuBordures);
    affichage->addAction(mnuDernierCoup);
    CreerMenusAffichage(affichage);

    QMenu* aide = menuBar()->addMenu(QStringLiteral("&?"));
    aide->addAction(mnuDon);
    aide->addSeparator();
    aide->addAction(mnuAProposDe);

    CreerPopupPieces();
}

void TfrmMain::BrancherEvenements()
{
    // triggered is sent when the user chooses an action or trigger() is called, not when
    // setChecked changes its tick. The window can therefore show a setting in the menu without
    // running the handler again.
    connect(mnuNouveau, &QAction::triggered, this, &TfrmMain::mnuNouveauExecute);
    connect(mnuOuvrir, &QAction::triggered, this, &TfrmMain::mnuOuvrirExecute);
    connect(mnuEnregistrer, &QAction::triggered, this, &TfrmMain::mnuEnregistrerExecute);
    connect(mnuQuitter, &QAction::triggered, this, &TfrmMain::close);
    connect(mnuCopierPosition, &QAction::triggered, this, &TfrmMain::mnuCopierPositionExecute);
    connect(mnuCollerPosition, &QAction::triggered, this, &TfrmMain::mnuCollerPositionExecute);
    connect(mnuCopierPartie, &QAction::triggered, this, &TfrmMain::mnuCopierPartieExecute);
    connect(mnuAnnulerCoup, &QAction::triggered, this, &TfrmMain::mnuAnnulerCoupExecute);
    connect(mnuRetablirCoup, &QAction::triggered, this, &TfrmMain::mnuRetablirCoupExecute);
    connect(mnuJouerMaintenant, &QAction::triggered, this, &TfrmMain::mnuJouerMaintenantExecute);
    connect(mnuPause, &QAction::triggered, this, &TfrmMain::mnuPauseExecute);
    connect(mnuSon, &QAction::triggered, this, &TfrmMain::mnuSonExecute);
    connect(mnuLivre, &QAction::triggered, this, &TfrmMain::mnuLivreExecute);
    // The index is captured by value, since the loop variable is gone by the time the action is
    // chosen.
    for (int i = 0; i < 3; ++i)
        connect(mnuVitesse[i], &QAction::triggered, this, [this, i] { AppliquerVitesse(i); });
    for (QAction* a : mnuNiveau)
        connect(a, &QAction::triggered, this, [this, a] { AppliquerNiveau(a->data().toInt()); });
    for (QAction* a : mnuTempsMaitre)
        connect(a, &QAction::triggered, this, [this, a] { AppliquerTempsMaitre(a->data().toInt()); });
    connect(mnuInverserPlateau, &QAction::triggered, this, &TfrmMain::mnuInverserPlateauExecute);
    connect(mnuCoordonnes, &QAction::triggered, this, &TfrmMain::mnuCoordonnesExecute);
    connect(mnuBordures, &QAction::triggered, this, &TfrmMain::mnuBorduresExecute);
    connect(mnuDernierCoup, &QAction::triggered, this, &TfrmMain::mnuDernierCoupExecute);
    connect(mnuChoisirPieces, &QAction::triggered, this, &TfrmMain::mnuChoisirPiecesExecute);
    connect(mnuClicDroit, &QAction::triggered, this, &TfrmMain::mnuClicDroitExecute);
    connect(mnuPopup, &QAction::triggered, this, &TfrmMain::mnuPopupExecute);
    connect(mnuEnregistrerPlateau, &QAction::triggered, this, &TfrmMain::mnuEnregistrerPlateauExecute);
    connect(mnuEnregistrerPlateauNB, &QAction::triggered, this, &TfrmMain::mnuEnregistrerPlateauNBExecute);
    connect(mnuDon, &QAction::triggered, this, [this] { Executer(*frmDon); });
    // closeEvent deletes the About window and clears the pointer, hence the test before it is
    // used.
    connect(mnuAProposDe, &QAction::triggered, this, [this] {
        if (FAbout)
            FAbout->MontrerAPropos();
    });

    connect(BttnConseil, &QPushButton::clicked, this, &TfrmMain::BttnConseilClick);
    BrancherSaisie();

    connect(ListeCoups, &TListeCoups::ligneChoisie, this, &TfrmMain::AllerAuCoup);
    connect(BttnDebut, &QPushButton::clicked, this, &TfrmMain::BttnDebutClick);
    connect(BttnPrecedent, &QPushButton::clicked, this, &TfrmMain::BttnPrecedentClick);
    connect(BttnSuivant, &QPushButton::clicked, this, &TfrmMain::BttnSuivantClick);
    connect(BttnDernier, &QPushButton::clicked, this, &TfrmMain::BttnDernierClick);

    connect(TempoDemarrage, &QTimer::timeout, this, &TfrmMain::TempoDemarrageTimer);

    BrancherPartie();
    BrancherAnalyse();
    // The board reports a press through a function, not a signal; the modifiers and the game it
    // passes are not used.
    Echiquier->OnMouseDown = [this](TChessGame&, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                                 int y) { EchiquierMouseDown(button, x, y); };
}

void TfrmMain::BrancherPartie()
{
    TPartieEnCours* partie = Partie.get();
    // The session needs an answer from the user before it can go on, so this is a function
    // returning the chosen piece and not a signal, which would bring nothing back.
    partie->ChoisirPromotion = [this](bool blancs) { return ChoisirPromotion(blancs); };
    connect(partie, &TPartieEnCours::nouvellePartie, this, &TfrmMain::PartieNouvelle);
    connect(partie, &TPartieEnCours::coupJoue, this, &TfrmMain::PartieCoupJoue);
    connect(partie, &TPartieEnCours::prise, this, &TfrmMain::PartiePrise);
    // The flag is raised before MontrerTrait runs, so that the call already finds it set.
    connect(partie, &TPartieEnCours::echec, this, [this] {
        EchecSignale = true;
        MontrerTrait();
    });
    connect(partie, &TPartieEnCours::traitChange, this, &TfrmMain::MontrerTrait);
    connect(partie, &TPartieEnCours::resultatChange, this, &TfrmMain::PartieResultat);
    connect(partie, &TPartieEnCours::positionMontree, this, &TfrmMain::PartiePositionMontree);
    connect(partie, &TPartieEnCours::rejeu, this, &TfrmMain::PartieRejeu);
    // A game that has been read replaces the moves shown, so the list is rewritten first and the
    // comment refreshed after it.
    connect(partie, &TPartieEnCours::partieLue, this, [this] {
        RecrireListe();
        AfficherCommentaire();
    });
    connect(partie, &TPartieEnCours::joueursChange, this, &TfrmMain::AfficherJoueurs);
    connect(partie, &TPartieEnCours::conseilsChange, this, &TfrmMain::AfficherNbConseils);
    connect(partie, &TPartieEnCours::horlogeChange, this, &TfrmMain::AfficherDurees);
    // Whatever changed the game meanwhile (the editor, a take-back), the marks, the entry and
    // the board's description catch up at each tick.
    connect(&partie->TempoHorloge(), &QTimer::timeout, this, [this] {
        MontrerTrait();
        PlanifierActualisation();
    });
    connect(partie, &TPartieEnCours::commandesChange, this, &TfrmMain::MettreAJourCommandes);
    connect(partie, &TPartieEnCours::reflexion, this, &TfrmMain::PartieReflexion);
    connect(partie, &TPartieEnCours::profondeur, this,
        [this](int p) { AfficherReflexion(QStringLiteral("réfléchit… profondeur %1").arg(p)); });
    connect(partie, &TPartieEnCours::son, this, &TfrmMain::JouerSon);
    connect(partie, &TPartieEnCours::information, this, &TfrmMain::Informer);
    // The session decides whether the game is paused and the window follows: notice, menu tick and
    // board change together here, whatever caused the pause. Setting the tick does not send
    // triggered, so this cannot come back to mnuPauseExecute.
    connect(partie, &TPartieEnCours::pauseChange, this, [this](bool enPause) {
        LblPause->setVisible(enPause);
        mnuPause->setChecked(enPause);
        // No piece is moved while the clocks are stopped.
        Echiquier->setEnabled(!enPause);
    });
}

// --- Start-up and shutdown -----------------------------------------------------------------------

void TfrmMain::FormCreate()
{
    FAbout = new TfrmAbout(this, SiteWeb());
    frmDon = new TfrmDon(this, SiteWeb());
    // The events are handled once so that the splash screen is painted before the slower loading
    // below. User input is held back, since the window is not set up yet.
    if (FEnv.Splash) {
        FAbout->MontrerCommeSplash();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    TActeFonctions::CurseurAttente();

    // The file's name is appended directly to the folder below, so a folder given by the
    // environment first gets its closing separator.
    FDossierProgramme = FEnv.DossierProgramme.isEmpty()
        ? TActeFonctions::DossierProgramme()
        : TActeFonctions::AvecSeparateur(FEnv.DossierProgramme);
    // A settings file that cannot be used is reported once the splash screen has gone.
    FErreurConfig = FConfig.Ouvrir(FDossierProgramme + QStringLiteral("config.xml"));

    // The games list lives for the run and reads into the window's PGN.
    frmOuvrir = new TfrmOuvrir(PGN, FEnv.Parametres, this);
    // Dialogs and errors of the games list go through the window's own methods, and thereby
    // through the environment's functions when there are any.
    frmOuvrir->ExecuterDialogue = [this](QDialog& dialogue) { return Executer(dialogue); };
    frmOuvrir->Erreur = [this](const QString& message) { SignalerErreur(message); };
    frmOuvrir->Modele->SetOuvertures(LblOuverture->Chargement());

    const TXMLAffichageType affichage = FConfig.XML().Options().Affichage();
    const TXMLPanneauxType panneaux = affichage.Panneaux();
    // The folded state of the panels is restored from the settings.
    PanPiecesCapturees->SetReplie(panneaux.PanPiecesCapturees());
    PanHorloge->SetReplie(panneaux.PanHorloge());
    PanHistorique->SetReplie(panneaux.PanHistorique());
    PanAide->SetBoutonRepli(false);
    PanAide->SetReplie(panneaux.PanAide());
    PanConseils->SetReplie(panneaux.PanConseils());

    OrienterPlateau(affichage.InverserPlateau());
    ChargerFichierPieces(affichage.Pions());
    AppliquerCoordonnees(affichage.Coordonnees());
    AppliquerBordures(affichage.Bordures());
    AppliquerDernierCoup(affichage.DernierCoup());
    AppliquerNotationHistorique(affichage.NotationHistorique());
    AppliquerRetournerPourLesNoirs(affichage.RetournerPourLesNoirs());
    AppliquerBarreEvaluation(affichage.BarreEvaluation());

    const TXMLJeuType jeu = FConfig.XML().Options().Jeu();
    // Speed, level and the Master's time go through the very methods the menu actions call, so a
    // setting read from the file takes effect in the same way as a choice made in the menu.
    AppliquerVitesse(jeu.Vitesse());
    AppliquerNiveau(jeu.Niveau());
    AppliquerTempsMaitre(jeu.TempsMaitre());
    ReglerMuet(jeu.Muet());
    AppliquerLivre(jeu.LivreOuvertures());
    AppliquerNotation(jeu.Notation());
    AppliquerAnalyse(affichage.Analyse());

    // With an automatic start the waiting cursor stays until the timer fires and
    // TempoDemarrageTimer restores it; otherwise nothing else would, so it is restored here.
    if (FEnv.DemarrageAutomatique)
        TempoDemarrage->start();
    else
        TActeFonctions::CurseurNormal();
}

void TfrmMain::TempoDemarrageTimer()
{
    TempoDemarrage->stop();
    if (FAbout)
        FAbout->hide();
    TActeFonctions::CurseurNormal();
    // The splash screen is hidden and the cursor normal by now, so the message is neither covered
    // nor shown under a waiting cursor. Clearing the text keeps it from being reported twice.
    if (!FErreurConfig.isEmpty()) {
        SignalerErreur(FErreurConfig);
        FErreurConfig.clear();
    }
    // Starts the first game exactly as the menu would, through the connected handler. trigger()
    // does nothing on a disabled action, so mnuNouveau has to be enabled at this point.
    mnuNouveau->trigger();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A hint still being found gives up.
    if (FAttenteConseil)
        FAttenteConseil->quit();
    // What the window knows itself, folded panels and its place, goes into the settings before
    // Enregistrer writes them; anything set after that call would be lost on this path.
    const TXMLPanneauxType panneaux = FConfig.XML().Options().Affichage().Panneaux();
    panneaux.SetPanHistorique(PanHistorique->Replie());
    panneaux.SetPanPiecesCapturees(PanPiecesCapturees->Replie());
    panneaux.SetPanHorloge(PanHorloge->Replie());
    panneaux.SetPanConseils(PanConseils->Replie());
    // Only a window on screen has a place worth keeping; a hidden one leaves the former place
    // untouched.
    if (isVisible())
        GarderFenetre();
    delete FAbout;
    // The pointer is cleared because the menu action and the start-up timer test it before use.
    FAbout = nullptr;

    Partie->ArreterHorloge();
    const QString erreur = FConfig.Enregistrer();
    // Set whether or not the file could be written, so the destructor does not try a second time.
    FFermee = true;
    if (!erreur.isEmpty())
        SignalerErreur(erreur);
    // A failed save is reported but does not hold the window open.
    event->accept();
}

// --- Surroundings --------------------------------------------------------------------------------

int TfrmMain::Executer(QDialog& dialogue)
{
    // The environment's function, when set, stands in for the modal loop and its result is
    // returned as the dialog's own; callers cannot tell the difference.
    if (FEnv.ExecuterDialogue)
        return FEnv.ExecuterDialogue(dialogue);
    return dialogue.exec();
}

void TfrmMain::Informer(const QString& message)
{
    // With a function in the environment no box opens and the call returns as soon as that
    // function does. Otherwise exec() blocks until the user has answered. SignalerErreur works the
    // same way.
    if (FEnv.Information) {
        FEnv.Information(message);
        return;
    }
    QMessageBox boite(QMessageBox::Information, QStringLiteral("Dorvalex"), message, QMessageBox::Ok, this);
    boite.exec();
}

void TfrmMain::SignalerErreur(const QString& message)
{
    if (FEnv.Erreur) {
        FEnv.Erreur(message);
        return;
    }
    QMessageBox boite(QMessageBox::Critical, QStringLiteral("Dorvalex"), message, QMessageBox::Ok, this);
    boite.exec();
}

qint64 TfrmMain::Maintenant() const
{
    // Both sources must count in milliseconds and never go back, since elapsed times are taken
    // from their differences.
    return FEnv.Maintenant ? FEnv.Maintenant() : HorlogeMonotone();
}

void TfrmMain::JouerSon(int kind)
{
    // The mute setting is tested first, so it silences the environment's function as well as the
    // player.
    if (mnuSon->isChecked())
        return;
    if (FEnv.Son) {
        FEnv.Son(kind);
        return;
    }
    // The player is made at the first sound really needed and then kept; as a child of the window
    // it is deleted with it.
    if (!FSons)
        FSons = new TJoueurSons(this);
    FSons->Jouer(kind);
}

} // namespace dorvalex
