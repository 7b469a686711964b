// Positions and games through the clipboard: FEN out and in, the game's record as PGN.
#include "EcriturePgn.h"
#include "Fen.h"
#include "Langue.h"
#include "LblRelief.h"
#include "Main.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace dorvalex {

namespace {

// The piece placement field of a FEN record, or an empty text when it has no eight ranks.
QString ChampPlacement(const QString& fen)
{
    const QString placement = fen.trimmed().section(QLatin1Char(' '), 0, 0);
    return placement.count(QLatin1Char('/')) == 7 ? placement : QString();
}

} // namespace

bool TfrmMain::ContientUnePosition(const QString& texte)
{
    return !ChampPlacement(texte).isEmpty();
}

TPositionDepart TfrmMain::PositionAffichee() const
{
    TPositionDepart position;
    position.Placement = Echiquier->Position();
    position.Placement.resize(64, ' ');
    position.WhiteToMove = Echiquier->WhiteToMove();
    position.Castling = Echiquier->CastlingAllowed();
    position.EnPassant = Echiquier->EnPassant();
    position.MoveNumber = Echiquier->CurrentMove();

    // Half-moves since the last capture or pawn move, back through the history; a game set up
    // from a position goes on from that position's own count.
    const int premier = (Echiquier->FirstMove() - 1) * 2 + (Echiquier->FirstWhite() ? 0 : 1);
    int demiCoup = (Echiquier->CurrentMove() - 1) * 2 + (Echiquier->WhiteToMove() ? 0 : 1);
    int compte = 0;
    for (--demiCoup; demiCoup >= premier; --demiCoup, ++compte) {
        const MoveInfo coup = Echiquier->GetMoveInfo(demiCoup / 2 + 1, demiCoup % 2 == 0);
        if (coup.Position.size() < 64 || coup.OldSq < A8 || coup.NewSq < A8)
            break;
        const char mobile = coup.Position[coup.OldSq - 1];
        if (mobile == 'P' || mobile == 'p' || coup.Position[coup.NewSq - 1] != ' ')
            break;
    }
    if (demiCoup < premier)
        compte += FDemiCoupsAvantDepart;
    position.HalfMoveClock = compte;
    return position;
}

void TfrmMain::mnuCopierPositionExecute()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(EcrireFen(PositionAffichee())));
}

QString TfrmMain::ErreurFen(const QString& fen, TPositionDepart& position)
{
    const QString placement = ChampPlacement(fen);
    TRefusFen refus = TRefusFen::Aucun;
    if (placement.isEmpty() || !LireFen(fen.trimmed().toStdString(), position, &refus)) {
        if (refus == TRefusFen::CampSansTraitEnEchec)
            return QStringLiteral(
                "Cette position est impossible : le roi du camp qui n'a pas le trait est en échec.");
        if (!placement.isEmpty()
            && (placement.count(QLatin1Char('K')) != 1 || placement.count(QLatin1Char('k')) != 1))
            return QStringLiteral("La position doit avoir un seul roi blanc et un seul roi noir.");
        return QStringLiteral("Le presse-papiers ne contient pas une position au format FEN.");
    }
    for (int i = 0; i < 8; ++i)
        for (const int rangee : {0, 7})
            if (position.Placement[rangee * 8 + i] == 'P' || position.Placement[rangee * 8 + i] == 'p')
                return QStringLiteral(
                    "Un pion ne peut pas se trouver sur la première ou la dernière rangée.");
    return QString();
}

void TfrmMain::mnuCollerPositionExecute()
{
    TPositionDepart position;
    const QString erreur = ErreurFen(QGuiApplication::clipboard()->text(), position);
    if (!erreur.isEmpty()) {
        SignalerErreur(erreur);
        return;
    }
    // The players and who the computer plays stay; the game starts afresh from the position.
    const bool ordiBlancs = Echiquier->ComputerPlaysWhite();
    const bool ordiNoirs = Echiquier->ComputerPlaysBlack();
    InitialiserPartie();
    Echiquier->NewGameFrom(position);
    FDemiCoupsAvantDepart = position.HalfMoveClock;
    // A position set up by hand is no game that was played: it cannot be saved as one.
    mnuEnregistrer->setEnabled(false);
    Demarrage = false;
    MontrerTrait();
    Echiquier->SetComputerPlaysBlack(ordiNoirs);
    Echiquier->SetComputerPlaysWhite(ordiBlancs);
    MettreAJourCommandes();
}

TInfosEnregistrement TfrmMain::InfosPartie(const QString& titre, const QString& manche) const
{
    TInfosEnregistrement infos;
    infos.Titre = titre;
    infos.Manche = manche;
    infos.DateDepart = LblDepart->text();
    infos.NomBlancs = NomBlancs->text();
    infos.NomNoirs = NomNoirs->text();
    infos.Resultat = ResultatAEcrire();
    infos.NbConseils = NbConseilsDemandes;
    infos.DureeBlancs = Horloge.TempsBlancs();
    infos.DureeNoirs = Horloge.TempsNoirs();
    infos.DemiCoupsAvantDepart = FDemiCoupsAvantDepart;
    return infos;
}

void TfrmMain::mnuCopierPartieExecute()
{
    TInfosEnregistrement infos = InfosPartie(TitreParDefaut(LblDepart->text()), QStringLiteral("1.0"));
    const TPartieLue* lue = PartieLueGardee();
    if (lue) {
        // A loaded game keeps its own title and round.
        if (!lue->Balises.Event().isEmpty())
            infos.Titre = lue->Balises.Event();
        infos.Manche = lue->Balises.Round();
    }
    const QStringList lignes = LignesEnregistrement(*Echiquier, infos, LangueAnglais(), lue);
    QGuiApplication::clipboard()->setText(lignes.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace dorvalex
