// Taking moves back and replaying them, the sign that the computer is thinking, and "Jouer
// maintenant".
#include "Fen.h"
#include "FenetreTest.h"
#include "ListeCoups.h"
#include "Nouveau.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {

constexpr int kAttente = 30000;
// A busy middle game, White to move: the deepest level takes far longer than the tests wait.
const QString kMilieuDePartie
    = QStringLiteral("r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1");

enum Adversaire
{
    EntreJoueurs,
    OrdinateurNoirs,
    OrdinateurBlancs
};

} // namespace

Q_DECLARE_METATYPE(Adversaire)

class TestReprise : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void commandsStartDisabled();
    void takebackAgainstTheComputer();
    void takebackBetweenTwoPlayers();
    void takebackWhenTheComputerPlaysWhite();
    void undoAfterMateResumesTheGame_data();
    void undoAfterMateResumesTheGame();
    void undoStopsTheComputerThinking();
    void onlyAnEditStopsTheTakeback();
    void playNowHurriesTheComputer();

private:
    TfrmMain& F() { return *FBanc->Fenetre; }
    // A new game: the computer plays the sides asked, at a level.
    void NouvellePartie(Adversaire adversaire, int niveau = 1);
    // Sets a position up from FEN, the players staying.
    void Coller(const QString& fen);
    // Half-moves from the start to the position shown.
    int Affiche();
    // Waits until the computer has played and the player is to move.
    void AttendreOrdinateur();
    QString Fen() { return QString::fromStdString(EcrireFen(F().Partie->PositionAffichee())); }
    std::unique_ptr<TBanc> FBanc;
};

void TestReprise::init()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig();
    FBanc->Ouvrir().show();
    QVERIFY(QTest::qWaitForWindowExposed(FBanc->Fenetre.get()));
}

void TestReprise::NouvellePartie(Adversaire adversaire, int niveau)
{
    F().AppliquerNiveau(niveau);
    FBanc->Repondre = [adversaire](QDialog& d) {
        auto& nouveau = dynamic_cast<TfrmNouveau&>(d);
        nouveau.ChkBlancs->setChecked(false);
        nouveau.ChkNoirs->setChecked(false);
        nouveau.ChkBlancs->setChecked(adversaire == OrdinateurBlancs);
        nouveau.ChkNoirs->setChecked(adversaire == OrdinateurNoirs);
        return int(QDialog::Accepted);
    };
    F().mnuNouveauExecute();
    FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
}

void TestReprise::Coller(const QString& fen)
{
    QGuiApplication::clipboard()->setText(fen);
    F().mnuCollerPosition->trigger();
}

int TestReprise::Affiche()
{
    const TChessBrd& e = *F().Echiquier;
    return (e.CurrentMove() - e.FirstMove()) * 2 + (e.WhiteToMove() ? 0 : 1) - (e.FirstWhite() ? 0 : 1);
}

void TestReprise::AttendreOrdinateur()
{
    TChessBrd& e = *F().Echiquier;
    const auto ordinateurAuTrait
        = [&e] { return e.WhiteToMove() ? e.ComputerPlaysWhite() : e.ComputerPlaysBlack(); };
    QTRY_VERIFY_WITH_TIMEOUT(!ordinateurAuTrait() && !e.Thinking() && !e.PlayingEngineMove(), kAttente);
    QVERIFY(F().LblReflexion->isHidden());
}

void TestReprise::commandsStartDisabled()
{
    NouvellePartie(EntreJoueurs);
    QVERIFY(!F().mnuAnnulerCoup->isEnabled());
    QVERIFY(!F().mnuRetablirCoup->isEnabled());
    QVERIFY(!F().mnuJouerMaintenant->isEnabled());
    // Disabled commands do nothing, whatever calls them.
    F().mnuAnnulerCoupExecute();
    F().mnuRetablirCoupExecute();
    QCOMPARE(F().ListeCoups->count(), 0);
    QVERIFY(F().LblReprise->isHidden());
    QCOMPARE(F().mnuAnnulerCoup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(F().mnuRetablirCoup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(F().mnuJouerMaintenant->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Space));
}

// Against the computer one step takes back its reply and the player's move; it stays silent
// until the player moves again, and answers that move.
void TestReprise::takebackAgainstTheComputer()
{
    TfrmMain& f = F();
    NouvellePartie(OrdinateurNoirs);
    TChessBrd& e = *f.Echiquier;
    const QString depart = Fen();
    QVERIFY(e.PlayMove(E2, E4));
    AttendreOrdinateur();
    const QString apresDeuxDemiCoups = Fen();
    QVERIFY(e.PlayMove(D2, D4));
    AttendreOrdinateur();
    const QString apresQuatre = Fen();
    QVERIFY(!f.mnuRetablirCoup->isEnabled());

    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Affiche(), 2);
    QCOMPARE(Fen(), apresDeuxDemiCoups);
    QCOMPARE(f.ListeCoups->currentRow(), 2);
    QCOMPARE(f.ListeCoups->count(), 5); // the moves taken back can be replayed
    QVERIFY(f.LblReprise->isVisible());
    QCOMPARE(f.LblReprise->text(), QStringLiteral("Coup annulé : la partie reprend à partir d'ici"));
    QVERIFY(f.TemoinBlancs->Marque());
    QTest::qWait(300);
    QVERIFY(!e.Thinking());
    QCOMPARE(Affiche(), 2);

    f.mnuAnnulerCoup->trigger();
    QCOMPARE(Fen(), depart);
    QVERIFY(!f.mnuAnnulerCoup->isEnabled());
    QVERIFY(f.mnuRetablirCoup->isEnabled());

    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Fen(), apresDeuxDemiCoups);
    QCOMPARE(f.LblReprise->text(), QStringLiteral("Coup rétabli : la partie reprend à partir d'ici"));
    f.mnuRetablirCoup->trigger();
    QCOMPARE(Fen(), apresQuatre);
    QVERIFY(f.LblReprise->isHidden());
    QVERIFY(!f.mnuRetablirCoup->isEnabled());
    QVERIFY(!e.Thinking()); // the player is to move

    // Played on from an earlier position, the game takes the new line; the computer answers.
    f.mnuAnnulerCoup->trigger();
    QVERIFY(e.PlayMove(G1, F3));
    QVERIFY(f.LblReprise->isHidden());
    AttendreOrdinateur();
    QCOMPARE(f.ListeCoups->count(), 5);
    QCOMPARE(f.ListeCoups->item(3)->text(), QStringLiteral("2. G1-F3"));
    QVERIFY(!f.mnuRetablirCoup->isEnabled());
}

// Between two players each step is one half-move; the counters and clocks follow.
void TestReprise::takebackBetweenTwoPlayers()
{
    TfrmMain& f = F();
    NouvellePartie(EntreJoueurs);
    TChessBrd& e = *f.Echiquier;
    QVERIFY(e.PlayMove(E2, E4));
    QVERIFY(e.PlayMove(D7, D5));
    const QString avantPrise = Fen();
    QVERIFY(e.PlayMove(E4, D5));
    const QString apresPrise = Fen();
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("1"));

    f.mnuAnnulerCoup->trigger();
    QCOMPARE(Affiche(), 2);
    QCOMPARE(Fen(), avantPrise);
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("0"));
    // White is to move again, and White's clock runs.
    const qint64 blancs = f.Partie->Horloge().TempsBlancs();
    const qint64 noirs = f.Partie->Horloge().TempsNoirs();
    FBanc->Horloge += 2000;
    f.Partie->TopHorloge();
    QCOMPARE(f.Partie->Horloge().TempsBlancs(), blancs + 2000);
    QCOMPARE(f.Partie->Horloge().TempsNoirs(), noirs);

    f.mnuAnnulerCoup->trigger();
    QCOMPARE(Affiche(), 1);
    f.mnuRetablirCoup->trigger();
    f.mnuRetablirCoup->trigger();
    QCOMPARE(Fen(), apresPrise);
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("1"));
    QVERIFY(!f.mnuRetablirCoup->isEnabled());
    QVERIFY(f.LblReprise->isHidden());
}

// With the computer on White, its first move is no player's move to take back.
void TestReprise::takebackWhenTheComputerPlaysWhite()
{
    TfrmMain& f = F();
    NouvellePartie(OrdinateurBlancs);
    TChessBrd& e = *f.Echiquier;
    AttendreOrdinateur();
    QCOMPARE(Affiche(), 1);
    QVERIFY(!f.mnuAnnulerCoup->isEnabled());

    QVERIFY(e.PlayMove(E7, E5));
    AttendreOrdinateur();
    QCOMPARE(Affiche(), 3);
    const QString apresTrois = Fen();
    f.mnuAnnulerCoup->trigger();
    QCOMPARE(Affiche(), 1);
    QVERIFY(!f.mnuAnnulerCoup->isEnabled());
    QTest::qWait(300);
    QVERIFY(!e.Thinking());
    QCOMPARE(Affiche(), 1);
    f.mnuRetablirCoup->trigger();
    QCOMPARE(Fen(), apresTrois);

    f.mnuAnnulerCoup->trigger();
    QVERIFY(e.PlayMove(D7, D5));
    AttendreOrdinateur();
    QCOMPARE(Affiche(), 3);
    QCOMPARE(f.ListeCoups->item(2)->text().trimmed(), QStringLiteral("D7-D5"));
}

void TestReprise::undoAfterMateResumesTheGame_data()
{
    QTest::addColumn<Adversaire>("adversaire");
    QTest::addColumn<int>("retour"); // half-moves shown after the undo
    QTest::newRow("entre joueurs") << EntreJoueurs << 3;
    QTest::newRow("contre l'ordinateur") << OrdinateurNoirs << 0;
}

// After a mate, taking back goes on with the game: result withdrawn, clock and hint back.
void TestReprise::undoAfterMateResumesTheGame()
{
    QFETCH(Adversaire, adversaire);
    QFETCH(int, retour);
    TfrmMain& f = F();
    NouvellePartie(adversaire);
    TChessBrd& e = *f.Echiquier;
    if (adversaire == EntreJoueurs) {
        for (auto [de, vers] : {std::pair {F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}})
            QVERIFY(e.PlayMove(de, vers));
    } else {
        Coller(QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));
        QVERIFY(e.PlayMove(A1, A8));
    }
    QCOMPARE(FBanc->Messages, QStringList {"Echec et mat."});
    QVERIFY(f.Partie->Resultat() != QLatin1String("*"));
    QVERIFY(!f.Partie->TempoHorloge().isActive());
    QVERIFY(f.mnuAnnulerCoup->isEnabled());

    f.mnuAnnulerCoup->trigger();
    QCOMPARE(Affiche(), retour);
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("*"));
    QVERIFY(f.Partie->TempoHorloge().isActive());
    QVERIFY(f.BttnConseil->isEnabled());
    QVERIFY(f.LblResultat->isHidden());
    QVERIFY(f.LblReprise->isVisible());
    QTest::qWait(200);
    QVERIFY(!e.Thinking());
    QCOMPARE(Affiche(), retour);

    // Replayed to its final move, the game is over again.
    QVERIFY(f.mnuRetablirCoup->isEnabled());
    f.mnuRetablirCoup->trigger();
    QCOMPARE(Affiche(), f.ListeCoups->count() - 1);
    QVERIFY(f.Partie->Resultat() != QLatin1String("*"));
    QVERIFY(f.LblResultat->isVisible());
    QVERIFY(!f.Partie->TempoHorloge().isActive());
    QVERIFY(!f.BttnConseil->isEnabled());
    QVERIFY(f.LblReprise->isHidden());
    QCOMPARE(FBanc->Messages.size(), 1);
}

// Taking back while the computer thinks stops its search at once; it stays silent.
void TestReprise::undoStopsTheComputerThinking()
{
    TfrmMain& f = F();
    NouvellePartie(OrdinateurNoirs, 8);
    TChessBrd& e = *f.Echiquier;
    QVERIFY(e.PlayMove(E2, E4));
    QVERIFY(e.Thinking());
    QVERIFY(f.LblReflexion->isVisible());
    QVERIFY(f.LblReflexion->text().startsWith(QStringLiteral("réfléchit…")));
    QVERIFY(f.mnuJouerMaintenant->isEnabled());
    QVERIFY(f.mnuAnnulerCoup->isEnabled());
    QVERIFY(!f.mnuRetablirCoup->isEnabled());

    f.mnuAnnulerCoup->trigger();
    QVERIFY(!e.Thinking());
    QCOMPARE(Affiche(), 0);
    QVERIFY(f.LblReflexion->isHidden());
    QVERIFY(!f.mnuJouerMaintenant->isEnabled());
    QTest::qWait(300);
    QVERIFY(!e.Thinking());
    QVERIFY(e.WhiteToMove());
    QCOMPARE(e.Piece(E4), ' ');

    // Replayed to where it was, the computer has the move again and thinks.
    f.mnuRetablirCoup->trigger();
    QCOMPARE(e.Piece(E4), 'P');
    QVERIFY(e.Thinking());
    QVERIFY(f.LblReflexion->isVisible());
}

void TestReprise::onlyAnEditStopsTheTakeback()
{
    TfrmMain& f = F();
    NouvellePartie(EntreJoueurs);
    // The editor's mode alone takes nothing away.
    f.mnuPopup->trigger();
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    QVERIFY(f.mnuAnnulerCoup->isEnabled());

    // An edit does, until the next game, and the command says why.
    f.CaseEditee = A2;
    for (QAction* article : f.ArticlesPopupPieces())
        if (article->isCheckable() && article->data().toInt() == ' ')
            f.Vide1Click(article);
    QCOMPARE(f.Echiquier->Piece(A2), ' ');
    QVERIFY(!f.mnuAnnulerCoup->isEnabled());
    QVERIFY(f.mnuAnnulerCoup->toolTip().contains(QStringLiteral("la position a été modifiée")));
    f.mnuAnnulerCoupExecute();
    QCOMPARE(Affiche(), 1);
    f.mnuClicDroit->trigger();
    QVERIFY(!f.mnuAnnulerCoup->isEnabled());

    NouvellePartie(EntreJoueurs);
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    QVERIFY(f.mnuAnnulerCoup->isEnabled());
    QVERIFY(!f.mnuAnnulerCoup->toolTip().contains(QStringLiteral("modifiée")));
}

// "Jouer maintenant" makes the computer play at once what it has found, where its level
// would have it think far longer; the thinking text shows the depth reached, then goes.
void TestReprise::playNowHurriesTheComputer()
{
    TfrmMain& f = F();
    NouvellePartie(OrdinateurBlancs, 8);
    TChessBrd& e = *f.Echiquier;
    Coller(kMilieuDePartie);
    QVERIFY(e.Thinking());
    QVERIFY(f.LblReflexion->isVisible());
    // Beside the computer's name, over White's mark.
    QVERIFY(f.TemoinBlancs->geometry().contains(f.LblReflexion->geometry()));
    QTRY_VERIFY_WITH_TIMEOUT(f.LblReflexion->text().contains(QStringLiteral("profondeur")), kAttente);
    QVERIFY(f.LblReflexion->text().startsWith(QStringLiteral("réfléchit… profondeur ")));
    QVERIFY(f.mnuJouerMaintenant->isEnabled());

    QTest::keyClick(&f, Qt::Key_Space, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!e.WhiteToMove(), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(!e.PlayingEngineMove(), kAttente);
    QCOMPARE(f.ListeCoups->count(), 2);
    QVERIFY(f.LblReflexion->isHidden());
    QVERIFY(!f.mnuJouerMaintenant->isEnabled());
    QVERIFY(!e.Thinking());
}

QTEST_MAIN(TestReprise)
#include "test_app_reprise.moc"
