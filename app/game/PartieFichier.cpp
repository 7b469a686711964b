// The game session's record: a game read from a file replayed onto the board, and what
// is written when the game is saved.
#include "CoupCharge.h"
#include "DatesPgn.h"
#include "ErreurFichier.h"
#include "PartieEnCours.h"
#include "PendulePgn.h"
#include "Pgn.h"

#include <QRegularExpression>
#include <algorithm>

namespace dorvalex {

namespace {

bool MemeDemiCoup(const MoveInfo& a, const MoveInfo& b)
{
    return a.OldSq == b.OldSq && a.NewSq == b.NewSq && a.Position == b.Position;
}

// The start-date text for a "Date" tag: dd/mm/yyyy, unknown parts as question marks.
QString DateDepuisBalise(const QString& date)
{
    static const QRegularExpression forme(QStringLiteral("^[0-9?]{4}\\.[0-9?]{2}\\.[0-9?]{2}$"));
    return forme.match(date).hasMatch() ? DateAffichee(date) : QStringLiteral("?\?/?\?/????");
}

} // namespace

// --- Loading -------------------------------------------------------------------------------------

void TPartieEnCours::JouerCoupCharge(
    QChar piece, const QString& arrivee, const QString& depart, const QString& promotion)
{
    TChessGame& jeu = FPlateau.Jeu();
    FPromotionImposee = promotion.isEmpty() ? QStringLiteral("Q") : promotion;
    const Square origine = TrouverCaseDepart(jeu, piece, arrivee, depart);
    if (origine != None)
        jeu.PlayMove(origine, StrToSquare(arrivee.toStdString()));
    FPromotionImposee.clear();
    if (origine == None)
        throw TErreurFichier(QStringLiteral("Une erreur est survenue pendant le chargement.\n")
            + piece.toUpper() + depart + arrivee);
}

void TPartieEnCours::FinirRejeu()
{
    if (!FRejeu)
        return;
    FRejeu = false;
    emit rejeu(false);
}

QString TPartieEnCours::Charger(const TPartie& partie, int langue)
{
    FDemarrage = false;
    Initialiser(TCadence());
    TChessGame& jeu = FPlateau.Jeu();
    const THeaders& balises = partie.Headers;
    const auto nommer = [this, &balises] {
        FNomBlancs = balises.White().isEmpty() ? QStringLiteral("Blancs") : balises.White();
        FNomNoirs = balises.Black().isEmpty() ? QStringLiteral("Noirs") : balises.Black();
        emit joueursChange();
    };
    try {
        FDemiCoupsAvantDepart = PreparerDepart(jeu, balises).HalfMoveClock;
        FRejeu = true;
        emit rejeu(true);
        // The replay ends with the last full move, so that the move list is built once.
        const int nombre = partie.NombreCoups();
        for (int i = 0; i < nombre; ++i) {
            const TCoup& coup = partie.Coup(i);
            if (i == nombre - 1)
                FinirRejeu();
            for (const TDemiCoup* demi : {&coup.CoupBlanc, &coup.CoupNoir}) {
                if (demi == &coup.CoupNoir && demi->Arrivee.isEmpty())
                    break;
                // Each half-move is the side to move's: a game set up with Black to move
                // has Black's first move where White's stands.
                const QChar piece = demi->Piece.isEmpty() ? QChar(u'P') : demi->Piece.at(0);
                const bool blanc = jeu.WhiteToMove();
                JouerCoupCharge(blanc ? piece.toUpper() : piece.toLower(), demi->ArriveeSelonTrait(blanc),
                    demi->Depart, demi->Promotion);
            }
        }
    } catch (const TErreurFichier& erreur) {
        // The moves replayed before the failing one stay, as a game in progress between two
        // players, with its names like any other game.
        FinirRejeu();
        nommer();
        emit commandesChange();
        return erreur.Message();
    }
    // From now on the game is the loaded one: its annotations stand beside its moves.
    FPartieLue = TPartieLue::Depuis(partie);
    FLangueLue = langue;
    FDemiCoupsLus = HistoriqueJoue();
    emit partieLue();
    // A game without moves has no last move to end the replay.
    FinirRejeu();

    FNbConseils = LireNbConseils(balises.GetHeader(QStringLiteral("NbConseils")));
    emit conseilsChange();
    FDateDepart = DateDepuisBalise(balises.Date());

    const QString dureeBlancs = balises.GetHeader(QStringLiteral("DureeBlancs"));
    if (!dureeBlancs.isEmpty()) {
        qint64 blancs = 0;
        qint64 noirs = 0;
        if (LireDuree(dureeBlancs, blancs)
            && LireDuree(balises.GetHeader(QStringLiteral("DureeNoirs")), noirs))
            FHorloge.SetTemps(blancs, noirs);
        else
            FHorloge.SetTemps(0, 0);
    }
    // The clocks go on from the restored times; a time control and clocks the file gives are
    // the game's, each half-move's clock as its comment says.
    FHorloge.Reprendre(FMaintenant());
    THorlogesDemiCoups horloges = HorlogesDeLaLigne(partie.Ligne());
    horloges.resize(static_cast<std::size_t>(DemiCoupsHistorique()));
    FPendule.Charger(CadenceDesBalises(balises).value_or(TCadence()), jeu.FirstWhite(), horloges);
    FPendule.Demarrer();
    emit horlogeChange();
    nommer();
    emit commandesChange();
    return QString();
}

// --- Record --------------------------------------------------------------------------------------

std::vector<MoveInfo> TPartieEnCours::HistoriqueJoue() const
{
    const TChessGame& jeu = Jeu();
    std::vector<MoveInfo> coups;
    for (int numero = jeu.FirstMove(); numero <= jeu.CurrentMove(); ++numero)
        for (const bool blanc : {true, false}) {
            const MoveInfo coup = jeu.GetMoveInfo(numero, blanc);
            if (coup.OldSq != None)
                coups.push_back(coup);
        }
    return coups;
}

int TPartieEnCours::DemiCoupsGardes() const
{
    if (!FPartieLue)
        return 0;
    // A move taken back or played differently ends the loaded half-moves.
    const std::vector<MoveInfo> joues = HistoriqueJoue();
    std::size_t gardes = 0;
    while (gardes < joues.size() && gardes < FDemiCoupsLus.size()
        && MemeDemiCoup(joues[gardes], FDemiCoupsLus[gardes]))
        ++gardes;
    return static_cast<int>(gardes);
}

const TPartieLue* TPartieEnCours::PartieLueGardee()
{
    if (!FPartieLue)
        return nullptr;
    FPartieLue->DemiCoupsGardes = DemiCoupsGardes();
    return &*FPartieLue;
}

std::vector<MoveInfo> TPartieEnCours::HistoriqueComplet() const
{
    const TChessGame& jeu = Jeu();
    std::vector<MoveInfo> coups;
    for (int numero = jeu.FirstMove(); numero <= jeu.LastMove(); ++numero)
        for (const bool blanc : {true, false}) {
            const MoveInfo coup = jeu.GetMoveInfo(numero, blanc);
            if (coup.OldSq != None)
                coups.push_back(coup);
        }
    return coups;
}

bool TPartieEnCours::AnnotationsCompletes() const
{
    if (!FPartieLue || FPartieLue->Ligne.Coups.size() != FDemiCoupsLus.size())
        return false;
    const std::vector<MoveInfo> historique = HistoriqueComplet();
    return std::equal(
        FDemiCoupsLus.cbegin(), FDemiCoupsLus.cend(), historique.cbegin(), historique.cend(), MemeDemiCoup);
}

void TPartieEnCours::Annoter(const std::function<void(TLigneCoups&)>& ecrire)
{
    const std::vector<MoveInfo> historique = HistoriqueComplet();
    if (!FPartieLue) {
        FPartieLue.emplace();
        FPartieLue->DuFichier = false;
        FDemiCoupsLus.clear();
    }
    std::size_t gardes = 0;
    while (gardes < historique.size() && gardes < FDemiCoupsLus.size()
        && MemeDemiCoup(historique[gardes], FDemiCoupsLus[gardes]))
        ++gardes;
    std::vector<TNoeudCoup>& noeuds = FPartieLue->Ligne.Coups;
    if (gardes != noeuds.size() || gardes != historique.size()) {
        // The file's last comments and result were those of the game as it ended there.
        noeuds.resize(std::min(gardes, noeuds.size()));
        noeuds.resize(historique.size());
        FPartieLue->Ligne.CommentairesFin.clear();
        FPartieLue->Resultat = QStringLiteral("*");
    }
    FDemiCoupsLus = historique;
    FPartieLue->DemiCoupsGardes = static_cast<int>(historique.size());
    ecrire(FPartieLue->Ligne);
    emit partieLue();
}

QString TPartieEnCours::ResultatAEcrire() const
{
    if (!FPartieLue || FResultat != QLatin1String("*"))
        return FResultat;
    // The loaded game's result holds while the game is the loaded one, move for move.
    const int lus = static_cast<int>(FDemiCoupsLus.size());
    if (DemiCoupsGardes() != lus || static_cast<int>(HistoriqueJoue().size()) != lus)
        return FResultat;
    const QString lu = FPartieLue->Resultat.isEmpty() ? FPartieLue->Balises.Result() : FPartieLue->Resultat;
    return lu.isEmpty() ? FResultat : lu;
}

TInfosEnregistrement TPartieEnCours::InfosPartie(const QString& titre, const QString& manche) const
{
    TInfosEnregistrement infos;
    infos.Titre = titre;
    infos.Manche = manche;
    infos.DateDepart = FDateDepart;
    infos.NomBlancs = FNomBlancs;
    infos.NomNoirs = FNomNoirs;
    infos.Resultat = ResultatAEcrire();
    infos.NbConseils = FNbConseils;
    infos.DureeBlancs = FHorloge.TempsBlancs();
    infos.DureeNoirs = FHorloge.TempsNoirs();
    infos.DemiCoupsAvantDepart = FDemiCoupsAvantDepart;
    if (CompteARebours()) {
        infos.Cadence = FPendule.Cadence();
        infos.Horloges = FPendule.HorlogesJouees();
    }
    return infos;
}

TPositionDepart TPartieEnCours::PositionAffichee() const
{
    const TChessGame& jeu = Jeu();
    TPositionDepart position;
    position.Placement = jeu.Position();
    position.Placement.resize(64, ' ');
    position.WhiteToMove = jeu.WhiteToMove();
    position.Castling = jeu.CastlingAllowed();
    position.EnPassant = jeu.EnPassant();
    position.MoveNumber = jeu.CurrentMove();

    // Half-moves since the last capture or pawn move, back through the history; a game set up
    // from a position goes on from that position's own count.
    const int premier = IndexDemiCoup(jeu.FirstMove(), jeu.FirstWhite());
    int demiCoup = IndexDemiCoup(jeu.CurrentMove(), jeu.WhiteToMove());
    int compte = 0;
    for (--demiCoup; demiCoup >= premier; --demiCoup, ++compte) {
        const MoveInfo coup = jeu.GetMoveInfo(demiCoup / 2 + 1, demiCoup % 2 == 0);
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

} // namespace dorvalex
