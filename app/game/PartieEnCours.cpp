#include "PartieEnCours.h"

#include <QDate>
#include <algorithm>

namespace dorvalex {

namespace {

// The computer takes a draw when its evaluation gives it at most a quarter of a pawn (in
// hundredths of a pawn): the position is about level, or worse for it.
constexpr int kAvancePourRefuserNulle = 25;
// The evaluation is searched at the computer's level, but no deeper than this, so that the
// answer comes at once.
constexpr int kProfondeurNulle = 4;
constexpr int kIntervalleHorlogeMs = 100;

bool PieceComptee(char piece)
{
    return piece != 0 && QByteArrayLiteral("pnbrqPNBRQ").contains(piece);
}

} // namespace

TPartieEnCours::TPartieEnCours(TPlateauPartie& plateau, std::function<qint64()> maintenant, QObject* parent)
    : QObject(parent)
    , FPlateau(plateau)
    , FMaintenant(std::move(maintenant))
    , FPendule([this] { return static_cast<std::int64_t>(FMaintenant()); })
{
    FTempo.setInterval(kIntervalleHorlogeMs);
    connect(&FTempo, &QTimer::timeout, this, &TPartieEnCours::TopHorloge);
    BrancherPlateau();
    BrancherAdversaire();
}

TPartieEnCours::~TPartieEnCours()
{
    // The board may outlive the session: its events call nobody any more.
    TChessGame& jeu = FPlateau.Jeu();
    jeu.OnLegalMove = nullptr;
    jeu.OnCapture = nullptr;
    jeu.OnPromotion = nullptr;
    jeu.OnCheck = nullptr;
    jeu.OnMate = nullptr;
    jeu.OnStaleMate = nullptr;
    jeu.OnNoMatingMaterial = nullptr;
    jeu.OnThreefoldPosition = nullptr;
    FPlateau.OnReflexion = nullptr;
    FPlateau.OnProfondeur = nullptr;
}

void TPartieEnCours::BrancherPlateau()
{
    TChessGame& jeu = FPlateau.Jeu();
    jeu.OnLegalMove = [this](TChessGame&, Square, Square arrivee) { CoupLegal(arrivee); };
    jeu.OnCapture = [this](TChessGame&, Square, Square, char prise) {
        // A king, or an empty square taken en passant after an edit, is not counted.
        if (!PieceComptee(prise))
            return;
        emit this->prise(prise);
        emit son(TSonsPartie::Capture);
    };
    jeu.OnPromotion = [this](TChessGame&, Square, Square, char& piece) { Promotion(piece); };
    jeu.OnCheck = [this](TChessGame&, Square, Square) {
        emit son(TSonsPartie::Echec);
        emit echec();
    };
    jeu.OnMate = [this](TChessGame& j, Square, Square) {
        const bool blancsMat = j.WhiteToMove();
        Terminer(blancsMat ? QStringLiteral("0-1") : QStringLiteral("1-0"),
            blancsMat ? QStringLiteral("0-1 : les Noirs gagnent (mat)")
                      : QStringLiteral("1-0 : les Blancs gagnent (mat)"),
            QStringLiteral("Echec et mat."), TSonsPartie::Mat);
    };
    jeu.OnStaleMate = [this](TChessGame&, Square, Square) {
        Terminer(QStringLiteral("1/2-1/2"), QStringLiteral("½-½ : pat"), QStringLiteral("Pat par blocage."),
            TSonsPartie::Pat);
    };
    jeu.OnNoMatingMaterial = [this](TChessGame&) {
        Terminer(QStringLiteral("1/2-1/2"), QStringLiteral("½-½ : nulle, matériel insuffisant"),
            QStringLiteral("Pat matériel."), TSonsPartie::Pat);
    };
    jeu.OnThreefoldPosition = [this](TChessGame&) {
        Terminer(QStringLiteral("1/2-1/2"), QStringLiteral("½-½ : nulle par triple répétition"),
            QStringLiteral("Pat par 3 positions."), TSonsPartie::Pat);
    };
    FPlateau.OnReflexion = [this](bool enCours) {
        if (enCours)
            LimiterTempsOrdinateur();
        emit reflexion(enCours);
        emit commandesChange();
    };
    FPlateau.OnProfondeur = [this](int p) { emit profondeur(p); };
}

// --- State ---------------------------------------------------------------------------------------

TEtatPartie TPartieEnCours::Etat() const
{
    if (FRejeu)
        return TEtatPartie::Rejeu;
    if (FDemarrage)
        return TEtatPartie::Aucune;
    return FResultat == QLatin1String("*") ? TEtatPartie::EnCours : TEtatPartie::Finie;
}

bool TPartieEnCours::SurDernierePosition() const
{
    const TChessGame& jeu = Jeu();
    return jeu.CurrentMove() == jeu.LastMove() && jeu.WhiteToMove() == jeu.LastWhite();
}

bool TPartieEnCours::PartieFinie() const
{
    return FResultat != QLatin1String("*") && SurDernierePosition();
}

bool TPartieEnCours::PeutSeTerminer() const
{
    return !FDemarrage && !FRejeu && FResultat == QLatin1String("*") && SurDernierePosition()
        && !Jeu().EndedHere();
}

// --- New games -----------------------------------------------------------------------------------

void TPartieEnCours::Initialiser(const TCadence& cadence)
{
    LeverPause();
    FHorloge.Reinitialiser(FMaintenant());
    FPendule.Nouvelle(cadence);
    FPromotionEnAttente = false;
    FTempo.start();
    FDateDepart = FormaterDate(QDate::currentDate());
    FResultatRepris = {};
    FPositionEditee = false;
    FEnregistrable = true;
    FPartieLue.reset();
    FDemiCoupsLus.clear();
    FDemiCoupsAvantDepart = 0;
    FRejeu = false;
    FPromotionImposee.clear();
    FConseilCompte = false;
    FNbConseils = 0;
    FResultat = QStringLiteral("*");
    FTexteResultat.clear();

    FPlateau.SetOrdinateurNoirs(false);
    FPlateau.SetOrdinateurBlancs(false);
    FExterneBlancs = false;
    FExterneNoirs = false;
    TChessGame& jeu = FPlateau.Jeu();
    jeu.Frames().Vider();
    jeu.NewGame();
    emit nouvellePartie();
    emit horlogeChange();
}

void TPartieEnCours::NouvellePartie(const QString& nomBlancs, bool ordiBlancs, const QString& nomNoirs,
    bool ordiNoirs, const TCadence& cadence)
{
    Initialiser(cadence);
    // Running before the computer may start thinking on it.
    FPendule.Demarrer();
    FAdversaire.SetMoteur(FMoteurOrdinateur);
    FAdversaire.NouvellePartie();
    SetOrdinateur(ordiBlancs, ordiNoirs);
    FNomBlancs = nomBlancs;
    FNomNoirs = nomNoirs;
    FDemarrage = false;
    emit joueursChange();
    emit traitChange();
    emit commandesChange();
    emit son(TSonsPartie::Nouveau);
}

void TPartieEnCours::NouvellePartieDepuis(const TPositionDepart& position)
{
    // The players and who the computer plays stay; the game starts afresh from the position.
    const bool ordiBlancs = Ordinateur(true);
    const bool ordiNoirs = Ordinateur(false);
    const TCadence cadence = FPendule.Cadence();
    Initialiser(cadence);
    FPlateau.Jeu().NewGameFrom(position);
    FPendule.Nouvelle(cadence, position.WhiteToMove);
    FPendule.Demarrer();
    FDemiCoupsAvantDepart = position.HalfMoveClock;
    // A position set up by hand is no game that was played: it cannot be saved as one.
    FEnregistrable = false;
    FDemarrage = false;
    emit traitChange();
    SetOrdinateur(ordiBlancs, ordiNoirs);
}

void TPartieEnCours::SetOrdinateur(bool blancs, bool noirs)
{
    // The built-in engine plays only when no external one was chosen.
    const bool externe = FAdversaire.Moteur().Externe();
    FExterneBlancs = externe && blancs;
    FExterneNoirs = externe && noirs;
    FPlateau.SetOrdinateurNoirs(!externe && noirs);
    FPlateau.SetOrdinateurBlancs(!externe && blancs);
    emit commandesChange();
}

// --- Board events --------------------------------------------------------------------------------

void TPartieEnCours::CoupLegal(Square arrivee)
{
    // A loaded game being replayed is shown once, at its end.
    if (FRejeu)
        return;
    // The side that moved hands the clocks over; a person who promotes, once the piece is
    // chosen (the clock runs while the dialog is open, as on a real board).
    const char piece = Jeu().Piece(arrivee);
    const bool promotion = (piece == 'P' && arrivee <= H8) || (piece == 'p' && arrivee >= A1);
    const bool ordinateur = Ordinateur(!Jeu().WhiteToMove());
    if (promotion && !ordinateur) {
        FPromotionEnAttente = true;
    } else if (!PendulePasse()) {
        // The move stays on the board as it was played, but its side's flag had fallen first.
        emit coupJoue();
        TempsEcoule(*FPendule.Drapeau());
        return;
    }
    // A move played from an earlier position after the end: the game goes on, and the end
    // of the history before is gone for good.
    Reprendre();
    FResultatRepris = {};
    FConseilCompte = false;
    // The computer's next search starts as this move ends; when it played this move too, the
    // board does not say it starts thinking again.
    if (Jeu().WhiteToMove() ? FPlateau.OrdinateurBlancs() : FPlateau.OrdinateurNoirs())
        LimiterTempsOrdinateur();
    emit coupJoue();
    emit son(TSonsPartie::Legal);
}

void TPartieEnCours::Promotion(char& piece)
{
    // The board has already handed the move over: the promoting side is the one not to move.
    const bool blancs = !Jeu().WhiteToMove();
    if (!Ordinateur(blancs)) {
        if (FPromotionImposee.isEmpty() && ChoisirPromotion)
            FPromotionImposee = QChar::fromLatin1(ChoisirPromotion(blancs));
        if (!FPromotionImposee.isEmpty())
            piece = static_cast<char>(FPromotionImposee.at(0).toLower().toLatin1());
        FPromotionImposee.clear();
    }
    bool aTemps = true;
    if (FPromotionEnAttente) {
        FPromotionEnAttente = false;
        aTemps = PendulePasse();
    }
    emit son(TSonsPartie::Promotion);
    emit traitChange();
    if (!aTemps)
        TempsEcoule(*FPendule.Drapeau());
}

void TPartieEnCours::SetResultat(const QString& resultat, const QString& texte)
{
    FResultat = resultat;
    FTexteResultat = texte;
}

void TPartieEnCours::Clore(const QString& resultat, const QString& texte)
{
    LeverPause();
    FTempo.stop();
    FPendule.Arreter();
    SetResultat(resultat, texte);
    emit resultatChange();
    emit commandesChange();
}

void TPartieEnCours::Terminer(
    const QString& resultat, const QString& texte, const QString& message, int sonFin)
{
    Clore(resultat, texte);
    emit son(sonFin);
    emit information(message);
}

void TPartieEnCours::Arreter(const QString& resultat, const QString& texte)
{
    // The computer thinks no more, and nobody may move in this position.
    TChessGame& jeu = FPlateau.Jeu();
    jeu.StopThinking();
    jeu.EndGameHere();
    Clore(resultat, texte);
}

void TPartieEnCours::Reprendre()
{
    if (FResultat == QLatin1String("*"))
        return;
    // Kept until the history changes: going forward to the final position again ends the game
    // again (RetablirFin).
    FResultatRepris = {FResultat, FTexteResultat};
    SetResultat(QStringLiteral("*"), QString());
    FHorloge.Reprendre(FMaintenant());
    FTempo.start();
    FPendule.Demarrer();
    emit resultatChange();
}

void TPartieEnCours::RetablirFin()
{
    if (!SurDernierePosition() || FResultat != QLatin1String("*") || FResultatRepris.first.isEmpty())
        return;
    SetResultat(FResultatRepris.first, FResultatRepris.second);
    FResultatRepris = {};
    FTempo.stop();
    FPendule.Arreter();
    emit resultatChange();
}

// --- Commands ------------------------------------------------------------------------------------

bool TPartieEnCours::JouerCoup(Square depart, Square arrivee, char promotion)
{
    // Nobody moves while the clocks are stopped, nor while an external engine thinks.
    if (FEnPause || RechercheVoulue())
        return false;
    FPromotionImposee = promotion != 0 ? QString(QChar::fromLatin1(promotion)) : QString();
    const bool joue = FPlateau.Jeu().PlayMove(depart, arrivee);
    FPromotionImposee.clear();
    return joue;
}

void TPartieEnCours::ModifierPosition(const std::string& position)
{
    // An edited position is no longer the game that was played: it cannot be saved as one,
    // nor can its moves be taken back.
    FEnregistrable = false;
    FPositionEditee = true;
    TChessGame& jeu = FPlateau.Jeu();
    jeu.SetPosition(position);
    GarderPriseEnPassantPossible();
    // Setting the position stopped the engine: when the computer has the move, it plays on
    // from the edited position instead of waiting for ever.
    jeu.ResumeThinking();
    emit commandesChange();
}

void TPartieEnCours::GarderPriseEnPassantPossible()
{
    // The en passant square stays only while the pawn that passed over it still stands in
    // front of it and the square it passed over is still empty.
    TChessGame& jeu = FPlateau.Jeu();
    const Square ep = jeu.EnPassant();
    if (ep == None)
        return;
    const bool blancsOntJoue = !jeu.WhiteToMove();
    const bool rang3 = ep >= A3 && ep <= H3;
    const bool rang6 = ep >= A6 && ep <= H6;
    bool valable = false;
    if (blancsOntJoue && rang3)
        valable = jeu.Piece(static_cast<Square>(ep - 8)) == 'P';
    else if (!blancsOntJoue && rang6)
        valable = jeu.Piece(static_cast<Square>(ep + 8)) == 'p';
    if (!valable || jeu.Piece(ep) != ' ')
        jeu.ClearEnPassant();
}

void TPartieEnCours::Abandonner()
{
    if (!PeutSeTerminer())
        return;
    // Against the computer the person resigns; between two people, the side to move.
    const bool blancs = Ordinateur(false) || (!Ordinateur(true) && Jeu().WhiteToMove());
    Arreter(blancs ? QStringLiteral("0-1") : QStringLiteral("1-0"),
        blancs ? QStringLiteral("0-1 : les Blancs abandonnent")
               : QStringLiteral("1-0 : les Noirs abandonnent"));
}

bool TPartieEnCours::ProposerNulle()
{
    if (!PeutSeTerminer() || !ContreOrdinateur())
        return false;
    // The score is the side to move's.
    const int score = FPlateau.ScoreDuTrait(kProfondeurNulle);
    const bool ordinateurAuTrait = Ordinateur(Jeu().WhiteToMove());
    if ((ordinateurAuTrait ? score : -score) > kAvancePourRefuserNulle) {
        emit information(QStringLiteral("L'ordinateur refuse la nulle : la partie continue."));
        return false;
    }
    Arreter(QStringLiteral("1/2-1/2"), QStringLiteral("½-½ : nulle acceptée par l'ordinateur"));
    emit son(TSonsPartie::Pat);
    emit information(QStringLiteral("L'ordinateur accepte la nulle."));
    return true;
}

void TPartieEnCours::NulleAccord()
{
    if (!PeutSeTerminer() || ContreOrdinateur())
        return;
    Arreter(QStringLiteral("1/2-1/2"), QStringLiteral("½-½ : nulle d'un commun accord"));
    emit son(TSonsPartie::Pat);
}

void TPartieEnCours::ConseilDemande()
{
    if (FConseilCompte)
        return;
    ++FNbConseils;
    FConseilCompte = true;
    emit conseilsChange();
}

int TPartieEnCours::IndexDemiCoup(int numero, bool blancs)
{
    return (numero - 1) * 2 + (blancs ? 0 : 1);
}

} // namespace dorvalex
