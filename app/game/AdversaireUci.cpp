/*
 * Keeps one UCI client and turns its signals into at most one answer per wanted search. Chercher
 * stores the request, then either starts the engine, whose ready signal sends the options and
 * launches the stored search, or launches it directly. FCherche says whether an answer is still
 * wanted, and FConfigure whether the running engine has had its options; results and failures are
 * filtered by them.
 */
#include "AdversaireUci.h"

#include "ListeMoteurs.h"

namespace dorvalex {

TAdversaireUci::TAdversaireUci(QObject* parent)
    : QObject(parent)
    , FClient(new TClientUci(this))
{
    connect(FClient, &TClientUci::Pret, this, &TAdversaireUci::MoteurPret);
    connect(FClient, &TClientUci::MeilleurCoup, this, [this](const QString& c) { MeilleurCoup(c); });
    connect(FClient, &TClientUci::Erreur, this, &TAdversaireUci::Echec);
    connect(FClient, &TClientUci::Info, this, [this](const TInfoUci& info) {
        if (FCherche && info.Profondeur > 0)
            emit profondeur(info.Profondeur);
    });
}

void TAdversaireUci::SetMoteur(const TMoteurAdversaire& moteur)
{
    // Equal settings leave the engine and its search alone, so this can be called at each new game
    // without a restart.
    if (moteur == FMoteur)
        return;
    FMoteur = moteur;
    FCherche = false;
    FConfigure = false;
    // The next search starts the engine chosen, ending the one running.
    FRedemarrer = true;
}

void TAdversaireUci::Demarrer()
{
    FConfigure = false;
    FRedemarrer = false;
    FClient->SetNomAffiche(FMoteur.Nom);
    FClient->Demarrer(FMoteur.Chemin);
}

void TAdversaireUci::MoteurPret()
{
    // Every later "isready" is answered too: the options go once, after the hand-shake.
    if (FConfigure)
        return;
    FConfigure = true;
    TMoteurConnu connu;
    connu.Nom = FMoteur.Nom;
    connu.Chemin = FMoteur.Chemin;
    connu.Valeurs = FMoteur.Valeurs;
    EnvoyerValeurs(connu, *FClient);
    const QList<TOptionUci>& declarees = FClient->Options();
    // An Elo above 0 wins over a level: Elo 1500 with level 5 sends the Elo options only, while
    // Elo 0 with level 0 still sets level 0.
    const QList<QPair<QString, QString>> force = FMoteur.Elo > 0 ? OptionsPourElo(declarees, FMoteur.Elo)
        : FMoteur.Niveau >= 0 ? OptionsPourNiveau(declarees, FMoteur.Niveau)
                              : QList<QPair<QString, QString>>();
    // Sent after the player's own values, so the strength has the last word on an option set by
    // both.
    for (const auto& [nom, valeur] : force)
        FClient->DefinirOption(nom, valeur);
    FClient->NouvellePartie();
    if (FCherche)
        Lancer();
}

void TAdversaireUci::NouvellePartie()
{
    FCherche = false;
    // An engine still in its hand-shake is left alone, as MoteurPret announces a new game itself.
    if (FConfigure && FClient->Etat() != TClientUci::TEtat::Arrete) {
        FClient->Arreter();
        FClient->NouvellePartie();
    }
}

void TAdversaireUci::Chercher(
    const TPositionDepart& depart, const QStringList& coups, const TLimitesUci& limites)
{
    FDepart = depart;
    FCoups = coups;
    FLimites = limites;
    // Set before Demarrer, so that MoteurPret finds the search waiting and a failed start is
    // reported by Echec.
    FCherche = true;
    FPresse = false;
    if (FRedemarrer || FClient->Etat() == TClientUci::TEtat::Arrete)
        Demarrer();
    // A search asked during the hand-shake waits for the options.
    else if (FConfigure)
        Lancer();
}

void TAdversaireUci::Lancer()
{
    FClient->DefinirPosition(FDepart, FCoups);
    FClient->Chercher(FLimites);
    // Told to play at once while it was starting.
    if (FPresse)
        FClient->Arreter();
}

void TAdversaireUci::Abandonner()
{
    if (!FCherche)
        return;
    // Cleared before the stop, because a stopped UCI engine still answers with a move, which
    // MeilleurCoup must drop.
    FCherche = false;
    FClient->Arreter();
}

void TAdversaireUci::JouerMaintenant()
{
    if (!FCherche)
        return;
    // FCherche stays true so the move is delivered; FPresse lets Lancer stop a search that has not
    // started yet.
    FPresse = true;
    if (FClient->Etat() == TClientUci::TEtat::Recherche)
        FClient->Arreter();
}

void TAdversaireUci::Quitter()
{
    FCherche = false;
    FConfigure = false;
    FClient->Quitter();
}

void TAdversaireUci::MeilleurCoup(const QString& coup)
{
    // The answer to a search given up since.
    if (!FCherche)
        return;
    // Cleared before the signal, so that a receiver may ask for the next search at once without it
    // being undone here.
    FCherche = false;
    emit this->coup(coup);
}

void TAdversaireUci::Echec(const QString& message)
{
    const bool enPartie = FCherche || FConfigure;
    FCherche = false;
    FConfigure = false;
    if (enPartie)
        emit erreur(message);
}

} // namespace dorvalex
