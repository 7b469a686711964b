// The game session's external engine: when it searches, on which game and clocks, playing its
// move, and its failures.
#include "PartieEnCours.h"

#include <algorithm>
#include <cctype>

namespace dorvalex {

namespace {

QString CaseUci(Square sq)
{
    return QString::fromStdString(SquareText(sq)).toLower();
}

} // namespace

void TPartieEnCours::BrancherAdversaire()
{
    // Every change of the game is followed once its events are over: the position is then
    // complete (a promotion chosen, an end of game found).
    FSuiviAdversaire.setSingleShot(true);
    FSuiviAdversaire.setInterval(0);
    connect(&FSuiviAdversaire, &QTimer::timeout, this, &TPartieEnCours::SuivreAdversaire);
    const auto suivre = [this] { FSuiviAdversaire.start(); };
    connect(this, &TPartieEnCours::nouvellePartie, this, suivre);
    connect(this, &TPartieEnCours::coupJoue, this, suivre);
    connect(this, &TPartieEnCours::traitChange, this, suivre);
    connect(this, &TPartieEnCours::resultatChange, this, suivre);
    connect(this, &TPartieEnCours::positionMontree, this, suivre);
    connect(this, &TPartieEnCours::rejeu, this, suivre);
    connect(this, &TPartieEnCours::commandesChange, this, suivre);
    connect(this, &TPartieEnCours::pauseChange, this, suivre);
    connect(&FAdversaire, &TAdversaireUci::coup, this, &TPartieEnCours::JouerCoupAdversaire);
    connect(&FAdversaire, &TAdversaireUci::erreur, this, &TPartieEnCours::AdversaireEnEchec);
    connect(&FAdversaire, &TAdversaireUci::profondeur, this, &TPartieEnCours::profondeur);
}

bool TPartieEnCours::Ordinateur(bool blancs) const
{
    return blancs ? FPlateau.OrdinateurBlancs() || FExterneBlancs
                  : FPlateau.OrdinateurNoirs() || FExterneNoirs;
}

bool TPartieEnCours::OrdinateurReflechit() const
{
    return (FPlateau.Reflechit() && !FPlateau.JoueCoupOrdinateur()) || FAdversaire.Cherche();
}

void TPartieEnCours::JouerMaintenant()
{
    if (FAdversaire.Cherche())
        FAdversaire.JouerMaintenant();
    else
        FPlateau.JouerMaintenant();
}

bool TPartieEnCours::RechercheVoulue() const
{
    const TChessGame& jeu = Jeu();
    return (jeu.WhiteToMove() ? FExterneBlancs : FExterneNoirs) && Etat() == TEtatPartie::EnCours && !FEnPause
        && !FPromotionEnAttente && SurDernierePosition() && !jeu.EndedHere() && jeu.HasLegalMove();
}

void TPartieEnCours::SuivreAdversaire()
{
    const bool cherchait = FAdversaire.Cherche();
    if (!RechercheVoulue()) {
        // Its move would come for a position the game has left: it is not played.
        if (cherchait) {
            FAdversaire.Abandonner();
            MontrerReflexionExterne(false);
        }
        return;
    }
    const auto [depart, coups] = PartieCherchee();
    if (cherchait && FAdversaire.Depart() == depart && FAdversaire.Coups() == coups)
        return;
    FAdversaire.Chercher(depart, coups, LimitesAdversaire());
    // A search that failed at once has handed its side to a person already.
    if (!cherchait && FAdversaire.Cherche())
        MontrerReflexionExterne(true);
}

void TPartieEnCours::MontrerReflexionExterne(bool enCours)
{
    FPlateau.BloquerJoueur(enCours);
    emit reflexion(enCours);
    emit commandesChange();
}

std::pair<TPositionDepart, QStringList> TPartieEnCours::PartieCherchee() const
{
    // A placement edited by hand is not where the history leads: it is given alone.
    if (FPositionEditee)
        return {PositionAffichee(), {}};
    return {Jeu().StartPosition(), CoupsUci()};
}

QStringList TPartieEnCours::CoupsUci() const
{
    const TChessGame& jeu = Jeu();
    const std::vector<MoveInfo> joues = HistoriqueJoue();
    QStringList coups;
    for (std::size_t i = 0; i < joues.size(); ++i) {
        const MoveInfo& coup = joues[i];
        QString texte = CaseUci(coup.OldSq) + CaseUci(coup.NewSq);
        // A pawn reaching the last rank: the piece it became stands there in the next position.
        const char piece
            = coup.Position.size() == 64 ? coup.Position[static_cast<std::size_t>(coup.OldSq) - 1] : ' ';
        const int rang = RankOf(coup.NewSq);
        if ((piece == 'P' && rang == 8) || (piece == 'p' && rang == 1)) {
            const std::string apres = i + 1 < joues.size() ? joues[i + 1].Position : jeu.Position();
            if (apres.size() == 64)
                texte += QChar::fromLatin1(static_cast<char>(std::tolower(
                    static_cast<unsigned char>(apres[static_cast<std::size_t>(coup.NewSq) - 1]))));
        }
        coups << texte;
    }
    return coups;
}

TLimitesUci TPartieEnCours::LimitesAdversaire() const
{
    TLimitesUci limites;
    const bool blancs = Jeu().WhiteToMove();
    if (!FPendule.CompteARebours(blancs)) {
        limites.TempsParCoupMs = FTempsParCoupExterne;
        return limites;
    }
    // A clock at zero is still sent: the engine then plays at once.
    const auto temps = [this](bool cote) {
        return FPendule.CompteARebours(cote)
            ? static_cast<int>(std::max<std::int64_t>(1, FPendule.Temps(cote)))
            : 0;
    };
    limites.TempsBlancsMs = temps(true);
    limites.TempsNoirsMs = temps(false);
    limites.IncrementBlancsMs = static_cast<int>(FPendule.Increment(true));
    limites.IncrementNoirsMs = static_cast<int>(FPendule.Increment(false));
    limites.CoupsAvantControle = FPendule.CoupsAvantControle(blancs);
    return limites;
}

void TPartieEnCours::JouerCoupAdversaire(const QString& coup)
{
    MontrerReflexionExterne(false);
    // No move (mate or stalemate for the engine), or one for a game the board has left.
    if (coup.isEmpty() || !RechercheVoulue()
        || std::make_pair(FAdversaire.Depart(), FAdversaire.Coups()) != PartieCherchee())
        return;
    TChessGame& jeu = FPlateau.Jeu();
    const Square depart = StrToSquare(coup.left(2).toStdString());
    const Square arrivee = StrToSquare(coup.mid(2, 2).toStdString());
    // The engine's piece for a promotion; the player's choice stays for the player's moves.
    const char promotionAvant = jeu.PromotionPiece();
    if (coup.size() == 5)
        jeu.SetPromotionPiece(coup.at(4).toLatin1());
    FCoupExterneEnCours = true;
    const bool joue = jeu.PlayMove(depart, arrivee);
    FCoupExterneEnCours = false;
    jeu.SetPromotionPiece(promotionAvant);
    emit commandesChange();
    if (!joue) {
        FAdversaire.Quitter();
        AdversaireEnEchec(QStringLiteral("Le moteur « %1 » a joué un coup que la partie refuse (%2).")
                              .arg(FAdversaire.Moteur().Nom, coup.left(16)));
    }
}

void TPartieEnCours::AdversaireEnEchec(const QString& message)
{
    const bool enJeu = FExterneBlancs || FExterneNoirs;
    FExterneBlancs = false;
    FExterneNoirs = false;
    if (!enJeu)
        return;
    MontrerReflexionExterne(false);
    // An engine stopped once the game is over (a flag fallen while it hung) ends nothing more.
    emit information(Etat() == TEtatPartie::EnCours
            ? message + QStringLiteral("\nLa partie continue entre deux joueurs.")
            : message);
}

} // namespace dorvalex
