#pragma once

#include "PlateauPartie.h"

#include <QElapsedTimer>
#include <QTimer>

namespace dorvalex {

class TChessBrd;

// The window's board widget, with its engine thread, as the game session drives it.
class TPlateauEchiquier : public TPlateauPartie
{
public:
    explicit TPlateauEchiquier(TChessBrd& echiquier);
    ~TPlateauEchiquier() override;

    TChessGame& Jeu() override;
    const TChessGame& Jeu() const override;
    bool OrdinateurBlancs() const override;
    bool OrdinateurNoirs() const override;
    void SetOrdinateurBlancs(bool value) override;
    void SetOrdinateurNoirs(bool value) override;
    bool Reflechit() const override;
    bool JoueCoupOrdinateur() const override;
    void JouerMaintenant() override;
    int ScoreDuTrait(int profondeurMax) override;
    void LimiterTemps(int soft, int hard) override;
    void BloquerJoueur(bool bloque) override;

private:
    TChessBrd& FEchiquier;
    // The time limits of the search under way: PlayNow at hard (FLimite), no new depth past
    // FSoft milliseconds of FChrono.
    QTimer FLimite;
    QElapsedTimer FChrono;
    int FSoft = -1;
};

} // namespace dorvalex
