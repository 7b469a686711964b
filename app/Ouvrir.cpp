#include "Ouvrir.h"

#include "ActeFonctions.h"
#include "ErreurFichier.h"
#include "Fichiers.h"
#include "FiltreParties.h"
#include "Langue.h"
#include "ModeleParties.h"
#include "Pgn.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

namespace dorvalex {

const QString TfrmOuvrir::Filtre = QStringLiteral("Parties PGN (*.pgn);;Tous les fichiers (*.*)");

namespace {

// Attaches the progress handler for one read, and takes it away again on every path.
class TSuiviLecture
{
public:
    TSuiviLecture(TPGN& pgn, std::function<void(qint64, qint64)> suivi)
        : FPgn(pgn)
    {
        FPgn.OnProgression = std::move(suivi);
    }
    ~TSuiviLecture() { FPgn.OnProgression = nullptr; }

private:
    TPGN& FPgn;
};

struct TCurseurAttente
{
    TCurseurAttente() { TActeFonctions::CurseurAttente(); }
    ~TCurseurAttente() { TActeFonctions::CurseurNormal(); }
};

} // namespace

TfrmOuvrir::TfrmOuvrir(TPGN& pgn, QStringList parametres, QWidget* parent)
    : QDialog(parent)
    , Tableau(new QTableView(this))
    , BttnOuvrir(new QPushButton(QStringLiteral("&Ouvrir un fichier"), this))
    , Progression(new QProgressBar(this))
    , Langue(new QComboBox(this))
    , BttnOK(new QPushButton(QStringLiteral("&OK"), this))
    , BttnAnnuler(new QPushButton(QStringLiteral("&Annuler"), this))
    , Tempo(new QTimer(this))
    , Modele(new TModeleParties(pgn, this))
    , TxtFiltre(new QLineEdit(this))
    , CmbResultat(new QComboBox(this))
    , Filtrage(new TFiltreParties(this))
    , TempoFiltre(new QTimer(this))
    , FPgn(pgn)
    , FParametres(std::move(parametres))
{
    setWindowTitle(QStringLiteral("Dorvalex - Ouvrir"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Filtrage->setSourceModel(Modele);
    Tableau->setObjectName(QStringLiteral("Tableau"));
    Tableau->setModel(Filtrage);
    Tableau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tableau->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tableau->setSelectionMode(QAbstractItemView::SingleSelection);
    Tableau->setAlternatingRowColors(true);
    Tableau->setWordWrap(false);
    // The grid's compact font; the vertical scroll bar always keeps its place, so that the
    // columns fill the width exactly whether the file has a few games or thousands.
    QFont compacte = Tableau->font();
    compacte.setPixelSize(11);
    Tableau->setFont(compacte);
    Tableau->horizontalHeader()->setFont(compacte);
    Tableau->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Tableau->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tableau->setCornerButtonEnabled(false);
    Tableau->horizontalHeader()->setHighlightSections(false);
    Tableau->horizontalHeader()->setSectionsClickable(false);
    Tableau->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The row indicator: a narrow margin that marks the current row.
    Tableau->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Tableau->verticalHeader()->setDefaultSectionSize(QFontMetrics(compacte).height() + 6);
    Tableau->verticalHeader()->setFixedWidth(12);
    Tableau->setFixedSize(761, 441);
    for (int c = 0; c < TModeleParties::NombreColonnes; ++c)
        Tableau->setColumnHidden(c, !TModeleParties::Visible(c));
    connect(Tableau, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            BttnOKClick();
    });

    Progression->setFixedWidth(369);
    Progression->setTextVisible(false);
    Progression->hide();
    // Keeps its place while hidden, so the buttons do not move when it shows.
    QSizePolicy garde = Progression->sizePolicy();
    garde.setRetainSizeWhenHidden(true);
    Progression->setSizePolicy(garde);

    TxtFiltre->setObjectName(QStringLiteral("TxtFiltre"));
    TxtFiltre->setPlaceholderText(QStringLiteral("Joueur, événement, lieu ou ouverture"));
    TxtFiltre->setClearButtonEnabled(true);
    CmbResultat->setObjectName(QStringLiteral("CmbResultat"));
    CmbResultat->addItem(QStringLiteral("Tous les résultats"), QString());
    CmbResultat->addItem(QStringLiteral("Gain des Blancs (1-0)"), QStringLiteral("1-0"));
    CmbResultat->addItem(QStringLiteral("Gain des Noirs (0-1)"), QStringLiteral("0-1"));
    CmbResultat->addItem(QStringLiteral("Nulle (1/2-1/2)"), QStringLiteral("1/2-1/2"));
    CmbResultat->addItem(QStringLiteral("Inachevée (*)"), QStringLiteral("*"));
    TempoFiltre->setInterval(250);
    TempoFiltre->setSingleShot(true);
    connect(TxtFiltre, &QLineEdit::textChanged, TempoFiltre, qOverload<>(&QTimer::start));
    connect(TempoFiltre, &QTimer::timeout, this, &TfrmOuvrir::AppliquerFiltre);
    connect(CmbResultat, &QComboBox::currentIndexChanged, this, &TfrmOuvrir::AppliquerFiltre);

    Langue->addItems(NomsDesLangues());
    Langue->setCurrentIndex(0);

    BttnOK->setDefault(true);
    // Enter loads the game picked, even once this button has been clicked.
    BttnOuvrir->setAutoDefault(false);
    Tempo->setInterval(10);
    Tempo->setSingleShot(true);

    connect(BttnOuvrir, &QPushButton::clicked, this, &TfrmOuvrir::BttnOuvrirClick);
    connect(BttnOK, &QPushButton::clicked, this, &TfrmOuvrir::BttnOKClick);
    connect(BttnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(Tempo, &QTimer::timeout, this, &TfrmOuvrir::TempoTimer);

    auto* bas = new QHBoxLayout;
    bas->setSpacing(10);
    bas->addWidget(BttnOuvrir);
    bas->addWidget(Progression);
    bas->addStretch(1);
    bas->addWidget(Langue);
    bas->addSpacing(8);
    bas->addWidget(BttnOK);
    bas->addWidget(BttnAnnuler);

    auto* haut = new QHBoxLayout;
    haut->setSpacing(10);
    auto* lblFiltre = new QLabel(QStringLiteral("&Filtrer :"), this);
    lblFiltre->setBuddy(TxtFiltre);
    haut->addWidget(lblFiltre);
    haut->addWidget(TxtFiltre, 1);
    haut->addWidget(CmbResultat);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(15, 15, 15, 15);
    principal->setSpacing(18);
    principal->addLayout(haut);
    principal->addSpacing(-8);
    principal->addWidget(Tableau);
    principal->addLayout(bas);
    principal->addStretch(1);
    setFixedSize(792, 561);
}

void TfrmOuvrir::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
    AjusterColonnes();
}

// The shown columns fill the table's width. Each gets what its caption and texts need; the
// room left over is shared in the proportions of their usual widths. When the texts need more
// than the table has, the widest columns give way alike and the narrow ones (date, round,
// result) stay whole.
void TfrmOuvrir::AjusterColonnes()
{
    const int place = Tableau->width() - 2 * Tableau->frameWidth() - Tableau->verticalHeader()->width()
        - Tableau->verticalScrollBar()->sizeHint().width();
    // Public in the view's base class only.
    const QAbstractItemView* vue = Tableau;
    std::vector<int> colonnes;
    std::vector<int> besoins;
    int usuel = 0;
    for (int c = 0; c < TModeleParties::NombreColonnes; ++c) {
        if (!TModeleParties::Visible(c))
            continue;
        colonnes.push_back(c);
        besoins.push_back(
            std::max(Tableau->horizontalHeader()->sectionSizeHint(c), vue->sizeHintForColumn(c)));
        usuel += TModeleParties::Largeur(c);
    }
    if (colonnes.empty())
        return;
    const int total = std::accumulate(besoins.begin(), besoins.end(), 0);
    std::vector<int> largeurs = besoins;
    if (total <= place) {
        const int reste = place - total;
        for (std::size_t i = 0; i < colonnes.size(); ++i)
            largeurs[i] += reste * TModeleParties::Largeur(colonnes[i]) / usuel;
    } else {
        // The greatest width every column may have, so that they all fit.
        std::vector<int> tries = besoins;
        std::sort(tries.begin(), tries.end());
        int restant = place;
        int plafond = 0;
        for (std::size_t i = 0; i < tries.size(); ++i) {
            const int parColonne = restant / static_cast<int>(tries.size() - i);
            if (tries[i] > parColonne) {
                plafond = parColonne;
                break;
            }
            restant -= tries[i];
            plafond = tries[i];
        }
        for (int& largeur : largeurs)
            largeur = std::min(largeur, plafond);
    }
    // Whatever rounding left goes to the last column.
    largeurs.back() += place - std::accumulate(largeurs.begin(), largeurs.end(), 0);
    for (std::size_t i = 0; i < colonnes.size(); ++i)
        Tableau->setColumnWidth(colonnes[i], std::max(0, largeurs[i]));
}

void TfrmOuvrir::BttnOuvrirClick()
{
    QString nomFichier;
    if (FParametres.size() == 1) {
        // The file named on the command line is read once; later the user picks the file.
        nomFichier = FParametres.takeFirst();
    } else {
        QFileDialog dialogue(this, QStringLiteral("Ouvrir une partie"));
        dialogue.setAcceptMode(QFileDialog::AcceptOpen);
        dialogue.setFileMode(QFileDialog::ExistingFile);
        dialogue.setNameFilter(Filtre);
        dialogue.setDefaultSuffix(QStringLiteral("pgn"));
        const int reponse = ExecuterDialogue ? ExecuterDialogue(dialogue) : dialogue.exec();
        if (reponse != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
            return;
        nomFichier = dialogue.selectedFiles().first();
    }
    LireFichier(nomFichier);
}

bool TfrmOuvrir::LireFichier(const QString& nomFichier)
{
    TCurseurAttente curseur;
    Progression->setMaximum(100);
    Progression->setValue(0);
    Progression->show();
    repaint();

    // The rows stand for the games about to be freed: they go first. A new file is shown whole.
    Modele->Vider();
    TempoFiltre->stop();
    {
        const QSignalBlocker texte(TxtFiltre);
        const QSignalBlocker resultat(CmbResultat);
        TxtFiltre->clear();
        CmbResultat->setCurrentIndex(0);
    }
    Filtrage->SetTexte({});
    Filtrage->SetResultat({});
    TSuiviLecture suivi(FPgn, [this](qint64 ligne, qint64 derniere) { Progresser(ligne, derniere); });
    FPgn.ViderParties();
    QString message;
    try {
        FPgn.LireFichier(nomFichier);
    } catch (const TErreurFichier& erreur) {
        message = erreur.Message();
    } catch (const std::bad_alloc&) {
        // The games read so far go with the rest: a part of a file is not offered as the file.
        message = MemoireInsuffisante(nomFichier);
    }
    if (!message.isEmpty()) {
        FPgn.ViderParties();
        Progression->hide();
        if (Erreur)
            Erreur(message);
        else
            QMessageBox::critical(this, QStringLiteral("Dorvalex"), message);
        return false;
    }
    Modele->Remplir();
    if (Filtrage->rowCount() > 0) {
        ChoisirPremiereLigne();
        // The arrows pick a game, Enter loads it.
        Tableau->setFocus(Qt::OtherFocusReason);
    }
    AjusterColonnes();
    Progression->hide();
    return true;
}

void TfrmOuvrir::TempoTimer()
{
    Tempo->stop();
    BttnOuvrirClick();
}

void TfrmOuvrir::Progresser(qint64 ligne, qint64 derniereLigne)
{
    // A file of one line has nothing to divide by: it is read whole at once.
    const qint64 pourcentage = derniereLigne > 0 ? ligne * 100 / derniereLigne : 100;
    const qint64 affiche = Progression->maximum() > 0
        ? std::llround(double(Progression->value()) * 100.0 / Progression->maximum())
        : 0;
    if (pourcentage == affiche)
        return;
    // The bar counts in whole percents: a file of billions of lines still fits an int.
    Progression->setMaximum(100);
    Progression->setValue(static_cast<int>(pourcentage));
    ++FRafraichissements;
    // The window is redrawn at once; the user's input waits for the end of the read, which
    // takes about a second for the largest databases.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TfrmOuvrir::NombreLignes() const
{
    return Modele->rowCount();
}

int TfrmOuvrir::NombreLignesAffichees() const
{
    return Filtrage->rowCount();
}

void TfrmOuvrir::AppliquerFiltre()
{
    TempoFiltre->stop();
    TCurseurAttente curseur;
    Filtrage->SetTexte(TxtFiltre->text());
    Filtrage->SetResultat(CmbResultat->currentData().toString());
    // The game picked stays picked when the filter keeps it; else the first one shown is.
    if (!Tableau->currentIndex().isValid() && Filtrage->rowCount() > 0)
        ChoisirPremiereLigne();
}

void TfrmOuvrir::ChoisirPremiereLigne()
{
    Tableau->setCurrentIndex(Filtrage->index(0, TModeleParties::ColEvent));
    Tableau->selectRow(0);
    Tableau->scrollToTop();
}

int TfrmOuvrir::IndexPartie() const
{
    const QModelIndex courant = Tableau->currentIndex();
    return courant.isValid() ? courant.data(TModeleParties::RoleIndex).toInt() : -1;
}

int TfrmOuvrir::IndexLangue() const
{
    return Langue->currentIndex();
}

void TfrmOuvrir::BttnOKClick()
{
    // With no game there is nothing to load: the dialog stays.
    if (IndexPartie() < 0)
        return;
    accept();
}

} // namespace dorvalex
