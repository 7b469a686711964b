#pragma once

#include "ChessGame.h"

#include <functional>

namespace dorvalex {

// The board and the computer that plays on it, as the game session drives them: the rules,
// the position shown and the history (a TChessGame, whose events the session handles), and
// the engine. The window's board widget is one; tests use the rules core and a stub engine.
class TPlateauPartie
{
public:
    virtual ~TPlateauPartie() = default;

    virtual TChessGame& Jeu() = 0;
    virtual const TChessGame& Jeu() const = 0;

    // The sides the computer plays. Setting one lets the computer think when it has the move.
    virtual bool OrdinateurBlancs() const = 0;
    virtual bool OrdinateurNoirs() const = 0;
    virtual void SetOrdinateurBlancs(bool value) = 0;
    virtual void SetOrdinateurNoirs(bool value) = 0;
    // A search is due or running, until its move has been handed over.
    virtual bool Reflechit() const = 0;
    // The computer's move is being played, with all its events.
    virtual bool JoueCoupOrdinateur() const = 0;
    // The computer stops thinking and plays the best move it has found so far.
    virtual void JouerMaintenant() = 0;
    // The side to move's score, in hundredths of a pawn, by a short search of its own on the
    // position shown (no deeper than profondeurMax nor the computer's level), whatever the
    // computer is doing meanwhile.
    virtual int ScoreDuTrait(int profondeurMax) = 0;
    // The search under way plays its best move hard milliseconds after it began, and starts
    // no new depth past soft (-1: no limit); the level still caps its depth. Given when the
    // computer starts thinking, for that search only.
    virtual void LimiterTemps(int soft, int hard) = 0;
    // An external engine is thinking on the position shown: the player's moves on the board
    // wait until it has played.
    virtual void BloquerJoueur(bool /*bloque*/) { }

    // Raised when the computer starts thinking (true) or stops, its move played (false).
    std::function<void(bool)> OnReflexion;
    // Raised while the computer thinks, once per depth completed.
    std::function<void(int)> OnProfondeur;
};

} // namespace dorvalex
