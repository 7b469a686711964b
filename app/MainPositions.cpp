// Positions and games through the clipboard: FEN out and in, the game's record as PGN.
#include "EcriturePgn.h"
#include "Fen.h"
#include "Langue.h"
#include "Main.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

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

void TfrmMain::mnuCopierPositionExecute()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(EcrireFen(Partie->PositionAffichee())));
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
    Partie->NouvellePartieDepuis(position);
    // A position set up by hand is no game that was played: it cannot be saved as one.
    mnuEnregistrer->setEnabled(false);
}

void TfrmMain::mnuCopierPartieExecute()
{
    TInfosEnregistrement infos
        = Partie->InfosPartie(TitreParDefaut(Partie->DateDepart()), QStringLiteral("1.0"));
    const TPartieLue* lue = Partie->PartieLueGardee();
    if (lue && lue->DuFichier) {
        // A loaded game keeps its own title and round.
        if (!lue->Balises.Event().isEmpty())
            infos.Titre = lue->Balises.Event();
        infos.Manche = lue->Balises.Round();
    }
    const QStringList lignes = LignesEnregistrement(*Echiquier, infos, LangueAnglais(), lue);
    QGuiApplication::clipboard()->setText(lignes.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace dorvalex
