#pragma once

#include "ClientUci.h"
#include "Fen.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace dorvalex {

// The external engine that plays the computer's side of a game, and how strong it plays.
struct TMoteurAdversaire
{
    // Shown as the player's name and in the messages.
    QString Nom;
    // Its program; empty for the built-in engine, which is not run as a process.
    QString Chemin;
    // The option values the player set for it in the engines list.
    QMap<QString, QString> Valeurs;
    // Its strength: an Elo rating when above 0, else a "Skill Level" when 0 or more, else
    // its full strength.
    int Elo = 0;
    int Niveau = -1;

    bool Externe() const { return !Chemin.isEmpty(); }
    bool operator==(const TMoteurAdversaire& o) const
    {
        return Nom == o.Nom && Chemin == o.Chemin && Valeurs == o.Valeurs && Elo == o.Elo
            && Niveau == o.Niveau;
    }
    bool operator!=(const TMoteurAdversaire& o) const { return !(*this == o); }
};

// Runs an external engine for a game: started when first asked to search, kept running
// between moves, set to its strength once ready. It answers the search asked last only: a
// search given up (the position left, a pause) never gives a move.
class TAdversaireUci : public QObject
{
    Q_OBJECT

public:
    explicit TAdversaireUci(QObject* parent = nullptr);

    // The engine for the next searches; another engine, or another strength, restarts it.
    void SetMoteur(const TMoteurAdversaire& moteur);
    const TMoteurAdversaire& Moteur() const { return FMoteur; }
    TClientUci& Client() { return *FClient; }

    // A new game begins: the engine forgets the last one.
    void NouvellePartie();
    // Searches that game's last position; a search under way is given up.
    void Chercher(const TPositionDepart& depart, const QStringList& coups, const TLimitesUci& limites);
    // The search under way stops; its move is not given.
    void Abandonner();
    // The search under way stops at once and gives its best move.
    void JouerMaintenant();
    // A search was asked and its move has not come yet.
    bool Cherche() const { return FCherche; }
    // The game of the search asked last.
    const TPositionDepart& Depart() const { return FDepart; }
    const QStringList& Coups() const { return FCoups; }
    // Ends the engine's process.
    void Quitter();

signals:
    // The move of the search asked last, in UCI form; empty when the engine has none.
    void coup(const QString& coup);
    // The engine failed and was ended; the message is for the user.
    void erreur(const QString& message);
    void profondeur(int profondeur);

private:
    void Demarrer();
    void MoteurPret();
    void Lancer();
    void MeilleurCoup(const QString& coup);
    void Echec(const QString& message);

    TClientUci* FClient;
    TMoteurAdversaire FMoteur;
    // The engine has its options and strength.
    bool FConfigure = false;
    // Another engine or strength was chosen since the engine was started.
    bool FRedemarrer = false;
    bool FCherche = false;
    // The search asked is to give its move at once.
    bool FPresse = false;
    TPositionDepart FDepart;
    QStringList FCoups;
    TLimitesUci FLimites;
};

} // namespace dorvalex
