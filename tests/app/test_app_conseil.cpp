// The hint: its frames, its counter and its wait, which always ends.
#include "FenetreTest.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

class TestConseil : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function, so no test sees another's hint count or board.
    void init();
    void hintFramesAMoveAndCountsOncePerMove();
    void hintKeepsTheGamesCastlingRights();
    void hintTakesEnPassant();
    void hintWithoutLegalMoveEndsTheWait();
    void hintButtonDisabledFromTheEndOfTheGame();

private:
    std::unique_ptr<TBanc> FBanc;
};

namespace {

// The hint's two frames: from-square maroon, to-square lime, a move the game allows.
void VerifierConseil(TfrmMain& f, int couleurAuTrait)
{
    // The count is checked first: a failure returns here, before Element(0) and Element(1) are
    // read. couleurAuTrait is 1 for White, 0 for Black.
    const TCasesEntourees& cadres = f.Echiquier->Frames();
    QCOMPARE(cadres.Nombre(), 2);
    QCOMPARE(cadres.Element(0)->Couleur, 0x800000u);
    QCOMPARE(cadres.Element(1)->Couleur, 0x00FF00u);
    QCOMPARE(f.Echiquier->PieceColor(cadres.Element(0)->NumCase), couleurAuTrait);
    QVERIFY(f.Echiquier->IsLegalMove(cadres.Element(0)->NumCase, cadres.Element(1)->NumCase));
}

} // namespace

void TestConseil::init()
{
    FBanc = std::make_unique<TBanc>();
    // Written before Ouvrir, so the settings are already in the folder when the window is built.
    FBanc->EcrireConfig();
    FBanc->Ouvrir();
    FBanc->NouvellePartieEntreHumains();
}

void TestConseil::hintFramesAMoveAndCountsOncePerMove()
{
    TfrmMain& f = *FBanc->Fenetre;
    QCOMPARE(f.LblConseil->text(), QStringLiteral("Vous n'avez pas demandé de conseil."));

    f.BttnConseil->click();
    VerifierConseil(f, 1);
    QVERIFY(!QApplication::overrideCursor());
    // A second request on the same position leaves the count at 1.
    f.BttnConseilClick();
    QCOMPARE(f.Partie->NbConseils(), 1);
    QCOMPARE(f.LblConseil->text(), QStringLiteral("Vous avez demandé 1 conseil."));

    // A move played clears the frames, and the next request counts again, this time for Black.
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    QCOMPARE(f.Echiquier->Frames().Nombre(), 0);
    f.BttnConseilClick();
    VerifierConseil(f, 0);
    QCOMPARE(f.Partie->NbConseils(), 2);
    QCOMPARE(f.LblConseil->text(), QStringLiteral("Vous avez demandé 2 conseils."));
}

void TestConseil::hintKeepsTheGamesCastlingRights()
{
    // With every right the hint here is White's short castling; the game has lost it.
    TfrmMain& f = *FBanc->Fenetre;
    // The string runs from a8 to h1, uppercase for White: 16 characters for ranks 8 and 7, 40
    // blanks for ranks 6 to 2, then king e1 and rook h1, 64 in all.
    f.Echiquier->SetPosition(std::string("r  qk  rpppppppp") + std::string(40, ' ') + "    K  R");
    f.Echiquier->SetCastlingAllowed(CastleSet::All());
    f.BttnConseilClick();
    VerifierConseil(f, 1);
    QCOMPARE(f.Echiquier->Frames().Element(0)->NumCase, E1);
    QCOMPARE(f.Echiquier->Frames().Element(1)->NumCase, G1);

    // Same board with Black's rights only, so castling is no longer open to White.
    CastleSet noirs;
    noirs.Include(BlackKingSide);
    noirs.Include(BlackQueenSide);
    f.Echiquier->SetCastlingAllowed(noirs);
    f.BttnConseilClick();
    VerifierConseil(f, 1);
    QVERIFY(f.Echiquier->Frames().Element(1)->NumCase != G1);
}

void TestConseil::hintTakesEnPassant()
{
    // Black has just played d7-d5; White's only move is to take it en passant.
    TfrmMain& f = *FBanc->Fenetre;
    // The rook on h2 covers a2 and b2, the one on b8 covers b1, and the knight on e6 blocks the
    // pawn on e5. That leaves only e5xd6.
    f.Echiquier->SetPosition(std::string(" r     k") + std::string(8, ' ') + "    n   " + "   pP   "
        + std::string(16, ' ') + "       r" + "K       ");
    // The square the pawn passed over, not d5 where it stands.
    f.Echiquier->SetEnPassant(D6);
    f.BttnConseilClick();
    VerifierConseil(f, 1);
    QCOMPARE(f.Echiquier->Frames().Element(0)->NumCase, E5);
    QCOMPARE(f.Echiquier->Frames().Element(1)->NumCase, D6);
}

void TestConseil::hintWithoutLegalMoveEndsTheWait()
{
    // Black to move, stalemated: no move can come, the wait ends with nothing framed.
    TfrmMain& f = *FBanc->Fenetre;
    std::string position(64, ' ');
    // Squares count from A8 = 1, hence the - 1 for a string index. The queen on b6 covers a7, b7
    // and b8 without giving check.
    position[A8 - 1] = 'k';
    position[B6 - 1] = 'Q';
    position[H1 - 1] = 'K';
    f.Echiquier->SetPosition(position);
    f.Echiquier->SetWhiteToMove(false);
    f.BttnConseilClick();
    QCOMPARE(f.Echiquier->Frames().Nombre(), 0);
    QVERIFY(!QApplication::overrideCursor());
    // The request counts even though no move came of it.
    QCOMPARE(f.Partie->NbConseils(), 1);
}

void TestConseil::hintButtonDisabledFromTheEndOfTheGame()
{
    TfrmMain& f = *FBanc->Fenetre;
    // The shortest mate, 1. f3 e5 2. g4 Qh4#, ends the game in four half-moves.
    for (auto [from, to] : {std::pair {F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}})
        QVERIFY(f.Echiquier->PlayMove(from, to));
    QVERIFY(!f.BttnConseil->isEnabled());
    FBanc->NouvellePartieEntreHumains();
    QVERIFY(f.BttnConseil->isEnabled());
    QCOMPARE(f.LblConseil->text(), QStringLiteral("Vous n'avez pas demandé de conseil."));
}

QTEST_MAIN(TestConseil)
#include "test_app_conseil.moc"
