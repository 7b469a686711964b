#pragma once

// A board for the game session without any widget or engine thread: the rules core, and a
// computer that thinks only when told to answer.
#include "PlateauPartie.h"

#include <functional>

namespace dorvalex::test {

class TJeuFactice : public TChessGame
{
public:
    std::function<void()> Reveil;
    std::function<void()> Arret;

protected:
    void WakeEngine() override
    {
        if (Reveil)
            Reveil();
    }
    void StopEngine() override
    {
        if (Arret)
            Arret();
    }
};

class TPlateauFactice : public TPlateauPartie
{
public:
    TPlateauFactice()
    {
        FJeu.Reveil = [this] {
            // Asked to move when it has the move and a move to play, as the engine thread is.
            const bool demande = (FJeu.WhiteToMove() ? FBlancs : FNoirs) && FJeu.HasLegalMove();
            if (demande && !FDemande && OnReflexion)
                OnReflexion(true);
            FDemande = demande;
        };
        FJeu.Arret = [this] { FDemande = false; };
    }

    TChessGame& Jeu() override { return FJeu; }
    const TChessGame& Jeu() const override { return FJeu; }
    bool OrdinateurBlancs() const override { return FBlancs; }
    bool OrdinateurNoirs() const override { return FNoirs; }
    void SetOrdinateurBlancs(bool value) override
    {
        FJeu.StopThinking();
        FBlancs = value;
        FJeu.ResumeThinking();
    }
    void SetOrdinateurNoirs(bool value) override
    {
        FJeu.StopThinking();
        FNoirs = value;
        FJeu.ResumeThinking();
    }
    bool Reflechit() const override { return FDemande; }
    bool JoueCoupOrdinateur() const override { return FJoue; }
    void JouerMaintenant() override { Repondre(); }
    int ScoreDuTrait(int) override { return Score; }
    void LimiterTemps(int soft, int hard) override
    {
        Soft = soft;
        Hard = hard;
    }
    void BloquerJoueur(bool bloque) override { Bloque = bloque; }

    // The computer plays the move given, or its first legal one; false when it was not asked.
    bool Repondre(Square depart = None, Square arrivee = None)
    {
        if (!FDemande)
            return false;
        if (depart == None) {
            const auto coups = FJeu.LegalMoves();
            depart = coups.front().first;
            arrivee = coups.front().second;
        }
        FJoue = true;
        FJeu.PlayMove(depart, arrivee);
        FJoue = false;
        if (OnReflexion)
            OnReflexion(false);
        return true;
    }

    // What the short search of a draw offer finds, for the side to move.
    int Score = 0;
    // The time limits of the computer's last search.
    int Soft = -1;
    int Hard = -1;
    // An external engine thinks: the player's moves on the board wait.
    bool Bloque = false;

private:
    TJeuFactice FJeu;
    bool FBlancs = false;
    bool FNoirs = false;
    bool FDemande = false;
    bool FJoue = false;
};

} // namespace dorvalex::test
