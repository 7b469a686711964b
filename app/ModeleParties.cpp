/*
 * Shows the games of a PGN reader as a read-only table, reading each cell from its game when the
 * view asks and keeping only the openings found from moves. Remplir copies the number of games
 * into FLignes, so it must be called again when the reader's games change. It also starts a timer
 * whose CalculerEnFond runs Ouverture on one game after another. The view's requests go through
 * Ouverture too, and both fill the same cache.
 */
#include "ModeleParties.h"

#include "Pgn.h"
#include "TableEcoInstallee.h"

#include <QElapsedTimer>
#include <QTimer>

namespace dorvalex {

namespace {

struct TDefinition
{
    const char* Titre;
    int Largeur;
    bool Visible;
};

// Indexed by the Colonne values, so the rows must keep the order of that enumeration: ColResult is
// 7 and finds "Result", 66 pixels wide, shown.
constexpr TDefinition kColonnes[TModeleParties::NombreColonnes] = {
    {"N°", 38, false},
    {"Evénement", 186, true},
    {"Lieu", 133, true},
    {"Date", 70, true},
    {"Manche", 54, true},
    {"Blancs", 108, true},
    {"ELO Blancs", 90, false},
    {"Result", 66, true},
    {"Noirs", 130, true},
    {"ELO Noirs", 90, false},
    {"ECO", 50, false},
    {"Ouverture", 170, true},
};

// Marks a game whose opening has not been worked out yet.
const TOuverture kNonCalculee;

// The time given to the openings at each turn of the event loop.
constexpr qint64 kTrancheMs = 8;

} // namespace

TModeleParties::TModeleParties(const TPGN& pgn, QObject* parent)
    : QAbstractTableModel(parent)
    , FPgn(pgn)
    , FCalculEnFond(new QTimer(this))
{
    FCalculEnFond->setInterval(0);
    connect(FCalculEnFond, &QTimer::timeout, this, &TModeleParties::CalculerEnFond);
}

// The kept openings point into the old table, so they are dropped along with it and the work
// starts again from the first game.
void TModeleParties::SetOuvertures(std::shared_ptr<const TChargementEco> ouvertures)
{
    beginResetModel();
    FOuvertures = std::move(ouvertures);
    FTable.reset();
    FOuverturesCalculees.assign(static_cast<std::size_t>(FLignes), &kNonCalculee);
    FProchaineACalculer = 0;
    endResetModel();
    FCalculEnFond->start();
}

void TModeleParties::Remplir()
{
    // Row count and cache change together inside the reset: OuvertureDesCoups indexes the cache by
    // row and needs one slot per game.
    beginResetModel();
    FLignes = FPgn.NombreParties();
    FOuverturesCalculees.assign(static_cast<std::size_t>(FLignes), &kNonCalculee);
    FProchaineACalculer = 0;
    endResetModel();
    FCalculEnFond->start();
}

void TModeleParties::Vider()
{
    beginResetModel();
    FLignes = 0;
    FOuverturesCalculees.clear();
    FProchaineACalculer = 0;
    FCalculEnFond->stop();
    endResetModel();
}

int TModeleParties::Largeur(int colonne)
{
    return (colonne >= 0 && colonne < NombreColonnes) ? kColonnes[colonne].Largeur : 0;
}

bool TModeleParties::Visible(int colonne)
{
    return colonne >= 0 && colonne < NombreColonnes && kColonnes[colonne].Visible;
}

QString TModeleParties::DateAffichee(const QString& date)
{
    // Characters 9-10, 6-7 and 1-4 of the stored text, whatever they hold; no date, no text.
    if (date.isEmpty())
        return {};
    return date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
}

int TModeleParties::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FLignes;
}

int TModeleParties::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant TModeleParties::data(const QModelIndex& index, int role) const
{
    // The reader may hold fewer games than at the last Remplir; the second bound keeps the index
    // within what it holds now.
    if (!index.isValid() || index.row() >= FLignes || index.row() >= FPgn.NombreParties())
        return {};
    if (role == RoleIndex)
        return index.row();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const THeaders& balises = FPgn.Partie(index.row()).Headers;
    switch (index.column()) {
    case ColRecId:
        return index.row() + 1;
    case ColEvent:
        return balises.Event();
    case ColSite:
        return balises.Site();
    case ColDate:
        return DateAffichee(balises.Date());
    case ColRound:
        return balises.Round();
    case ColWhite:
        return balises.White();
    case ColWhiteElo:
        return balises.WhiteElo();
    case ColResult:
        return balises.Result();
    case ColBlack:
        return balises.Black();
    case ColBlackElo:
        return balises.BlackElo();
    case ColECO:
        return balises.ECO();
    case ColOuverture:
        return Ouverture(index.row());
    default:
        return {};
    }
}

// Tags win over moves: Opening "Sicilian" with Variation "Najdorf" gives "Sicilian, Najdorf". A
// Variation without an Opening is ignored.
QString TModeleParties::Ouverture(int partie) const
{
    const TPartie& jeu = FPgn.Partie(partie);
    const QString code = jeu.Headers.ECO().trimmed();
    QString nom = jeu.Headers.GetHeader(QStringLiteral("Opening")).trimmed();
    if (!nom.isEmpty()) {
        const QString variante = jeu.Headers.GetHeader(QStringLiteral("Variation")).trimmed();
        if (!variante.isEmpty())
            nom += QStringLiteral(", ") + variante;
    }
    // Fetched on first need, hence the mutable member. CalculerEnFond checks Lue before coming
    // here; a cell asked for by the view does not.
    if (!FTable && FOuvertures)
        FTable = FOuvertures->Attendre();
    if (nom.isEmpty() && !code.isEmpty() && FTable)
        nom = FTable->NomDuCode(code.left(3));
    // With either tag present the moves are not consulted, even when the table has no name for the
    // code.
    if (!code.isEmpty() || !nom.isEmpty())
        return code.isEmpty() ? nom : nom.isEmpty() ? code : code + u' ' + nom;
    const TOuverture* ouverture = OuvertureDesCoups(partie);
    return ouverture ? ouverture->Texte() : QString();
}

const TOuverture* TModeleParties::OuvertureDesCoups(int partie) const
{
    if (!FTable)
        return nullptr;
    // A reference to the slot, so that the result is written back into the cache. The marker is
    // recognised by its address, because null already means that the moves gave no opening and
    // need no second search.
    const TOuverture*& gardee = FOuverturesCalculees.at(static_cast<std::size_t>(partie));
    if (gardee == &kNonCalculee)
        gardee = FTable->OuvertureDePartie(FPgn.Partie(partie));
    return gardee;
}

void TModeleParties::CalculerEnFond()
{
    // Without a table there is nothing to work out: all games count as done, and
    // OuverturesCalculees answers true.
    if (!FOuvertures)
        FProchaineACalculer = FLignes;
    if (FProchaineACalculer >= FLignes) {
        FCalculEnFond->stop();
        return;
    }
    // The table may still be being read (a file opened at start-up): look again a little later.
    if (!FTable && !FOuvertures->Lue()) {
        FCalculEnFond->start(100);
        return;
    }
    // Undoes the 100 ms wait set above, which would otherwise separate all the later slices.
    FCalculEnFond->setInterval(0);
    QElapsedTimer tranche;
    // The clock is read between games, so a game once begun is finished even past the 8 ms.
    tranche.start();
    // Ouverture reads the tags first: a game they name costs no replay.
    while (FProchaineACalculer < FLignes && tranche.elapsed() < kTrancheMs)
        Ouverture(FProchaineACalculer++);
}

QVariant TModeleParties::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString();
    if (section < 0 || section >= NombreColonnes)
        return {};
    return QString::fromUtf8(kColonnes[section].Titre);
}

Qt::ItemFlags TModeleParties::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

} // namespace dorvalex
