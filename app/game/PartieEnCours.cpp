#include "PartieEnCours.h"

#include "CoupCharge.h"
#include "DatesPgn.h"
#include "ErreurFichier.h"
#include "Materiel.h"
#include "PendulePgn.h"
#include "Pgn.h"
#include "TimeAllocation.h"

#include <QDate>
#include <QRegularExpression>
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

int IndexDemiCoup(int numero, bool blancs)
{
    return (numero - 1) * 2 + (blancs ? 0 : 1);
}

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
    FPlateau.SetOrdinateurNoirs(ordiNoirs);
    FPlateau.SetOrdinateurBlancs(ordiBlancs);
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
    const bool ordiBlancs = FPlateau.OrdinateurBlancs();
    const bool ordiNoirs = FPlateau.OrdinateurNoirs();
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
    FPlateau.SetOrdinateurNoirs(ordiNoirs);
    FPlateau.SetOrdinateurBlancs(ordiBlancs);
    emit commandesChange();
}

void TPartieEnCours::SetOrdinateur(bool blancs, bool noirs)
{
    FPlateau.SetOrdinateurBlancs(blancs);
    FPlateau.SetOrdinateurNoirs(noirs);
    emit commandesChange();
}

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

// --- Clocks --------------------------------------------------------------------------------------

void TPartieEnCours::TopHorloge()
{
    // Whoever is to move in the position shown is charged, also while stepping through the list.
    FHorloge.Top(FMaintenant(), Jeu().WhiteToMove());
    FPendule.VerifierDrapeau();
    // A flag found fallen here, or when a move came too late.
    if (FPendule.Drapeau() && FResultat == QLatin1String("*") && !FRejeu)
        TempsEcoule(*FPendule.Drapeau());
    emit horlogeChange();
}

void TPartieEnCours::PendulePasse()
{
    // A move made once the time had run out changes nothing: the next tick ends the game.
    FPendule.CoupJoue();
}

void TPartieEnCours::TempsEcoule(const TChuteDrapeau& chute)
{
    const QString resultat = QString::fromLatin1(ResultatTempsEcoule(Jeu().Position(), chute.Blancs));
    const bool nulle = resultat == QLatin1String("1/2-1/2");
    const QString texte = nulle ? QStringLiteral("½-½ : temps écoulé, matériel insuffisant pour mater")
        : chute.Blancs          ? QStringLiteral("0-1 : les Blancs perdent au temps")
                                : QStringLiteral("1-0 : les Noirs perdent au temps");
    const QString message = chute.Blancs ? QStringLiteral("Temps écoulé pour les Blancs.")
                                         : QStringLiteral("Temps écoulé pour les Noirs.");
    Arreter(resultat, texte);
    emit son(nulle ? TSonsPartie::Pat : TSonsPartie::Mat);
    emit information(
        nulle ? message + QStringLiteral(" Partie nulle : l'adversaire ne peut pas mater.") : message);
}

void TPartieEnCours::LimiterTempsOrdinateur()
{
    const bool blancs = Jeu().WhiteToMove();
    engine::TimeSlice tranche;
    if (FPendule.CompteARebours(blancs)) {
        engine::GoClock horloge;
        const auto temps = [this](bool cote) {
            return FPendule.CompteARebours(cote) ? static_cast<int>(FPendule.Temps(cote)) : -1;
        };
        horloge.whiteTime = temps(true);
        horloge.blackTime = temps(false);
        horloge.whiteIncrement = static_cast<int>(FPendule.Increment(true));
        horloge.blackIncrement = static_cast<int>(FPendule.Increment(false));
        horloge.movesToGo = FPendule.CoupsAvantControle(blancs);
        tranche = engine::AllocateTime(horloge, blancs);
    }
    FPlateau.LimiterTemps(tranche.soft, tranche.hard);
}

void TPartieEnCours::Pause(bool enPause)
{
    if (enPause == FEnPause || (enPause && Etat() != TEtatPartie::EnCours))
        return;
    FEnPause = enPause;
    TChessGame& jeu = FPlateau.Jeu();
    if (enPause) {
        FHorloge.Top(FMaintenant(), jeu.WhiteToMove());
        FPendule.Pause();
        FTempo.stop();
        jeu.StopThinking();
    } else {
        FHorloge.Reprendre(FMaintenant());
        FPendule.Reprendre();
        FTempo.start();
        jeu.ResumeThinking();
    }
    emit pauseChange(enPause);
    emit horlogeChange();
    emit commandesChange();
}

void TPartieEnCours::LeverPause()
{
    if (!FEnPause)
        return;
    FEnPause = false;
    FPendule.Reprendre();
    emit pauseChange(false);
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
    const bool ordinateur = Jeu().WhiteToMove() ? FPlateau.OrdinateurNoirs() : FPlateau.OrdinateurBlancs();
    if (promotion && !ordinateur)
        FPromotionEnAttente = true;
    else
        PendulePasse();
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
    const bool ordinateur = blancs ? FPlateau.OrdinateurBlancs() : FPlateau.OrdinateurNoirs();
    if (!ordinateur) {
        if (FPromotionImposee.isEmpty() && ChoisirPromotion)
            FPromotionImposee = QChar::fromLatin1(ChoisirPromotion(blancs));
        if (!FPromotionImposee.isEmpty())
            piece = static_cast<char>(FPromotionImposee.at(0).toLower().toLatin1());
        FPromotionImposee.clear();
    }
    if (FPromotionEnAttente) {
        FPromotionEnAttente = false;
        PendulePasse();
    }
    emit son(TSonsPartie::Promotion);
    emit traitChange();
}

void TPartieEnCours::SetResultat(const QString& resultat, const QString& texte)
{
    FResultat = resultat;
    FTexteResultat = texte;
}

void TPartieEnCours::Terminer(
    const QString& resultat, const QString& texte, const QString& message, int sonFin)
{
    LeverPause();
    FTempo.stop();
    FPendule.Arreter();
    SetResultat(resultat, texte);
    emit resultatChange();
    emit commandesChange();
    emit son(sonFin);
    emit information(message);
}

void TPartieEnCours::Arreter(const QString& resultat, const QString& texte)
{
    // The computer thinks no more, and nobody may move in this position.
    TChessGame& jeu = FPlateau.Jeu();
    jeu.StopThinking();
    jeu.EndGameHere();
    LeverPause();
    FTempo.stop();
    FPendule.Arreter();
    SetResultat(resultat, texte);
    emit resultatChange();
    emit commandesChange();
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
    const bool blancs = FPlateau.OrdinateurNoirs() || (!FPlateau.OrdinateurBlancs() && Jeu().WhiteToMove());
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
    const bool ordinateurAuTrait
        = Jeu().WhiteToMove() ? FPlateau.OrdinateurBlancs() : FPlateau.OrdinateurNoirs();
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

// --- Taking back and replaying -------------------------------------------------------------------

int TPartieEnCours::DemiCoupAffiche() const
{
    const TChessGame& jeu = Jeu();
    return IndexDemiCoup(jeu.CurrentMove(), jeu.WhiteToMove())
        - IndexDemiCoup(jeu.FirstMove(), jeu.FirstWhite());
}

int TPartieEnCours::DemiCoupsHistorique() const
{
    const TChessGame& jeu = Jeu();
    return IndexDemiCoup(jeu.LastMove(), jeu.LastWhite()) - IndexDemiCoup(jeu.FirstMove(), jeu.FirstWhite());
}

bool TPartieEnCours::JoueurAuTrait(int demiCoup) const
{
    const bool blancs = Jeu().FirstWhite() == (demiCoup % 2 == 0);
    const bool ordinateurBlancs = FPlateau.OrdinateurBlancs();
    const bool ordinateurNoirs = FPlateau.OrdinateurNoirs();
    // With the computer on both sides (or neither) every half-move is a turn of its own.
    if (ordinateurBlancs == ordinateurNoirs)
        return true;
    return blancs ? !ordinateurBlancs : !ordinateurNoirs;
}

int TPartieEnCours::DemiCoupAnnulable() const
{
    for (int demiCoup = DemiCoupAffiche() - 1; demiCoup >= 0; --demiCoup)
        if (JoueurAuTrait(demiCoup))
            return demiCoup;
    return -1;
}

int TPartieEnCours::DemiCoupRetablissable() const
{
    // As far as the history goes; reaching the final position of a game that had ended ends
    // it again.
    const int dernier = DemiCoupsHistorique();
    const int affiche = DemiCoupAffiche();
    if (affiche >= dernier)
        return -1;
    for (int demiCoup = affiche + 1; demiCoup < dernier; ++demiCoup)
        if (JoueurAuTrait(demiCoup))
            return demiCoup;
    return dernier;
}

bool TPartieEnCours::HistoriqueLibre() const
{
    // Not while the computer's move is being played or a loaded game replayed, nor once the
    // position has been edited: the history no longer leads to the position on the board.
    return !FPlateau.JoueCoupOrdinateur() && !FPositionEditee && !FRejeu;
}

void TPartieEnCours::MontrerDemiCoup(int demiCoup)
{
    TChessGame& jeu = FPlateau.Jeu();
    const int index = IndexDemiCoup(jeu.FirstMove(), jeu.FirstWhite()) + demiCoup;
    // Showing an earlier position stops the computer, which waits for the player's move.
    jeu.GoToMove(index / 2 + 1, index % 2 == 0);
    // Both clocks as they stood then.
    FPendule.RevenirA(demiCoup);
    RetablirFin();
    emit positionMontree();
}

void TPartieEnCours::AllerAuDemiCoup(int demiCoup)
{
    // A game that had ended goes on from an earlier position.
    Reprendre();
    MontrerDemiCoup(demiCoup);
}

bool TPartieEnCours::AnnulerCoup()
{
    if (!HistoriqueLibre())
        return false;
    const int cible = DemiCoupAnnulable();
    if (cible < 0)
        return false;
    AllerAuDemiCoup(cible);
    return true;
}

bool TPartieEnCours::RetablirCoup()
{
    if (!HistoriqueLibre())
        return false;
    const int cible = DemiCoupRetablissable();
    if (cible < 0)
        return false;
    AllerAuDemiCoup(cible);
    // The game is back where it was: a computer that had the move thinks again.
    if (cible == DemiCoupsHistorique())
        FPlateau.Jeu().ResumeThinking();
    return true;
}

} // namespace dorvalex
