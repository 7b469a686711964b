#include "ModeleParties.h"

#include "Pgn.h"
#include "TableEcoInstallee.h"

namespace dorvalex {

namespace {

struct TDefinition
{
    const char* Titre;
    int Largeur;
    bool Visible;
};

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

} // namespace

TModeleParties::TModeleParties(const TPGN& pgn, QObject* parent)
    : QAbstractTableModel(parent)
    , FPgn(pgn)
{ }

void TModeleParties::SetOuvertures(std::shared_ptr<const TChargementEco> ouvertures)
{
    beginResetModel();
    FOuvertures = std::move(ouvertures);
    FOuverturesCalculees.clear();
    endResetModel();
}

void TModeleParties::Remplir()
{
    beginResetModel();
    FOuverturesCalculees.clear();
    FLignes = FPgn.NombreParties();
    endResetModel();
}

void TModeleParties::Vider()
{
    beginResetModel();
    FLignes = 0;
    FOuverturesCalculees.clear();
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
    const std::shared_ptr<const TTableEco> table = FOuvertures ? FOuvertures->Attendre() : nullptr;
    if (nom.isEmpty() && !code.isEmpty() && table)
        nom = table->NomDuCode(code.left(3));
    if (!code.isEmpty() || !nom.isEmpty())
        return code.isEmpty() ? nom : nom.isEmpty() ? code : code + u' ' + nom;
    if (!table)
        return {};
    const auto gardee = FOuverturesCalculees.constFind(partie);
    if (gardee != FOuverturesCalculees.cend())
        return *gardee;
    const TOuverture* ouverture = table->OuvertureDePartie(jeu);
    const QString texte = ouverture ? ouverture->Texte() : QString();
    FOuverturesCalculees.insert(partie, texte);
    return texte;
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
