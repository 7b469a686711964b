#pragma once

#include "PlateauPartie.h"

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

private:
    TChessBrd& FEchiquier;
};

} // namespace dorvalex
