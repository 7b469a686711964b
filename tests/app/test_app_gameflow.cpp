/*
 * Drives the real main window of the chess program through whole games and checks what a player
 * would see, hear and find stored. A test bench opens the window on a fresh configuration, answers
 * its dialogs through the Repondre callback, and records sounds and messages in lists. Its
 * hand-set clock, Horloge, counts milliseconds, so time passes only when a test adds to it. Tests
 * start a game, play moves on Echiquier, then compare Partie, the labels, the move list, the menu
 * commands and the settings. The sound test uses a real player instead, and the opening book test
 * builds its own benches.
 */
#include "BookTestSupport.h"
#include "EcriturePgn.h"
#include "FenetreTest.h"
#include "JoueurSons.h"
#include "LblRelief.h"
#include "ListeCoups.h"
#include "Nouveau.h"
#include "Promotion.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

using S = TJoueurSons;

// QtTest calls the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the table of rows for the slot of the same name, which then runs once
// per row.
class TestGameFlow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newGameStoresPlayersAndStartsTheGame();
    void mateEndsTheGame();
    void playingOnAfterTheEndResumesTheGame();
    void drawsAreAnnounced_data();
    void drawsAreAnnounced();
    void capturesAreCountedAfterTheMoveSound();
    void capturedKingIsIgnored();
    void countersFollowTheGameAfterPlayingOn();
    void lastMoveIsTintedWhenAsked();
    void promotionAsksThePerson_data();
    void promotionAsksThePerson();
    void sideToMoveMarks();
    void muteSilencesAndIsStoredAtOnce();
    void soundsNeverBlock();
    void openingBookIsAnOption();
    void resignAndAgreedDrawEndTheGame_data();
    void resignAndAgreedDrawEndTheGame();
    void computerTakesADrawOnlyWhenNotAhead_data();
    void computerTakesADrawOnlyWhenNotAhead();
    void boardTurnsRoundForAPersonPlayingBlack();
    void cadenceOfTheNewGameDialogReachesTheClocks();

private:
    // Owns the bench, and through it the window under test, for the current test or data row. It
    // is replaced by init(), so no test may keep a pointer or reference to the window beyond its
    // own run.
    std::unique_ptr<TBanc> FBanc;
};

// QtTest runs this before each test function and again before each data row, so nothing recorded
// in one row reaches the next. The assignment builds the new bench before it destroys the old one,
// so two benches exist for a moment. The configuration must be written before Ouvrir.
void TestGameFlow::init()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig();
    FBanc->Ouvrir();
}

void TestGameFlow::newGameStoresPlayersAndStartsTheGame()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    // Plays the person in front of the dialog: it receives the dialog and returns its result code.
    // The cast to a reference throws if some other dialog turns up, so a wrong dialog cannot pass
    // unnoticed. Only White's name is typed; the later checks on Black's name and on who plays
    // each side therefore test the dialog's defaults.
    banc.Repondre = [](QDialog& d) {
        auto& n = dynamic_cast<TfrmNouveau&>(d);
        n.TxtBlancs->setText(QStringLiteral("Joueur"));
        return int(QDialog::Accepted);
    };
    f.mnuNouveauExecute();
    QVERIFY(!f.Partie->Demarrage());
    QCOMPARE(f.NomBlancs->text(), QStringLiteral("Joueur"));
    QCOMPARE(f.NomNoirs->text(), QStringLiteral("Dorvalex"));
    QVERIFY(f.Echiquier->ComputerPlaysBlack());
    QVERIFY(!f.Echiquier->ComputerPlaysWhite());
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("*"));
    QVERIFY(f.Partie->TempoHorloge().isActive());
    QVERIFY(f.BttnConseil->isEnabled());
    QCOMPARE(f.ListeCoups->count(), 0);
    QCOMPARE(banc.Sons, QList<int> {S::Nouveau});
    QVERIFY(f.TemoinBlancs->Marque());

    // The players must also reach the stored settings, not just the labels of the window.
    const TXMLJeuType jeu = f.XMLConfig().XML().Options().Jeu();
    QCOMPARE(jeu.Blancs().Nom(), QStringLiteral("Joueur"));
    QCOMPARE(jeu.Blancs().Ordinateur(), false);
    QCOMPARE(jeu.Noirs().Nom(), QStringLiteral("Dorvalex"));
    QCOMPARE(jeu.Noirs().Ordinateur(), true);
    f.Echiquier->SetComputerPlaysBlack(false);
}

void TestGameFlow::mateEndsTheGame()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    f.Echiquier->PlayMove(F2, F3);
    f.Echiquier->PlayMove(E7, E5);
    f.Echiquier->PlayMove(G2, G4);
    banc.Sons.clear();
    f.Echiquier->PlayMove(D8, H4);

    // The order matters: the sound of the move itself, then check, then mate. A mating move is
    // announced as a check too.
    QCOMPARE(banc.Sons, (QList<int> {S::Legal, S::Echec, S::Mat}));
    QCOMPARE(banc.Messages, QStringList {QStringLiteral("Echec et mat.")});
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("0-1"));
    QCOMPARE(f.LblResultat->text(), QStringLiteral("0-1 : les Noirs gagnent (mat)"));
    QVERIFY(f.LblResultat->isVisibleTo(&f));
    QVERIFY(!f.Partie->TempoHorloge().isActive());
    QVERIFY(!f.BttnConseil->isEnabled());
    QVERIFY(!f.ShapeHaut->Marque() && !f.ShapeBas->Marque());
    // The mating move stays in the list, selected: the list shows how the game ended.
    QCOMPARE(f.ListeCoups->count(), 5);
    // Row 0 is the list's first line and holds no move, so four half-moves give five rows and the
    // mate sits on row 4.
    QCOMPARE(f.ListeCoups->currentRow(), 4);
    QCOMPARE(f.ListeCoups->item(4)->text().trimmed(), QStringLiteral("D8-H4"));
    // Stepping back and forth again shows the final position, still finished.
    f.BttnPrecedentClick();
    QCOMPARE(f.Echiquier->Piece(D8), 'q');
    f.BttnDernierClick();
    QCOMPARE(f.Echiquier->Piece(H4), 'q');
    // Looking through a finished game must not reopen it: the result, the stopped clock and the
    // unmarked sides all survive stepping back and returning. Only a new move resumes play, as the
    // next test shows.
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("0-1"));
    QVERIFY(!f.ShapeHaut->Marque() && !f.ShapeBas->Marque());
    QVERIFY(!f.Partie->TempoHorloge().isActive());
}

void TestGameFlow::playingOnAfterTheEndResumesTheGame()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    for (auto [de, vers] : {std::pair {F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}})
        QVERIFY(f.Echiquier->PlayMove(de, vers));
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("0-1"));
    // White's time is noted while the game stands finished, to be compared after the pause.
    const qint64 blancs = f.Partie->Horloge().TempsBlancs();

    // Back to the position after 1...e5, a minute later, and another move.
    f.BttnPrecedentClick();
    f.BttnPrecedentClick();
    // The simulated minute passes while the game is still over, before the new move. If the clock
    // resumed from the old end of the game, those 60000 ms would be charged to a player.
    banc.Horloge += 60000;
    QVERIFY(f.Echiquier->PlayMove(H2, H3));
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("*"));
    QVERIFY(!f.LblResultat->isVisibleTo(&f));
    QVERIFY(f.Partie->TempoHorloge().isActive());
    QVERIFY(f.BttnConseil->isEnabled());
    // After 2. h3 it is Black's turn, so this second belongs to Black. Black ends on exactly 1000
    // ms because the simulated clock had not moved during the earlier moves.
    banc.Horloge += 1000;
    f.Partie->TopHorloge();
    // The minute the game stood finished is nobody's.
    QCOMPARE(f.Partie->Horloge().TempsBlancs(), blancs);
    QCOMPARE(f.Partie->Horloge().TempsNoirs(), qint64(1000));
}

void TestGameFlow::drawsAreAnnounced_data()
{
    QTest::addColumn<QString>("placement"); // empty: the initial position
    QTest::addColumn<QString>("coups"); // from-to pairs, White first
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ligne"); // the result line
    // Placements are 64 characters read from a8 to h1, rank by rank. Here the kings stand on a8
    // and b6 and the queen goes from c1 to c7: it covers a7, b7 and b8 without attacking a8, so
    // Black has no move and is not in check.
    QTest::newRow("stalemate") << "k       "
                                  "        "
                                  " K      "
            + QString(32, ' ') + "  Q     "
                               << "c1c7"
                               << "Pat par blocage."
                               << "½-½ : pat";
    // The knight takes the last pawn, on d5, which leaves king and knight against king.
    QTest::newRow("bare knight") << "    k   "
                                    "        "
                                    "        "
                                    "   p    "
                                    "        "
                                    "  N     "
                                    "        "
                                    "    K   "
                                 << "c3d5"
                                 << "Pat matériel."
                                 << "½-½ : nulle, matériel insuffisant";
    // The initial position counts as the first occurrence. It comes back after 4 half-moves and
    // again after 8, so the draw falls exactly on the last move of the row.
    QTest::newRow("threefold") << ""
                               << "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8"
                               << "Pat par 3 positions."
                               << "½-½ : nulle par triple répétition";
}

void TestGameFlow::drawsAreAnnounced()
{
    QFETCH(QString, placement);
    QFETCH(QString, coups);
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    // The new game leaves White to move, and each row with its own placement opens with a White
    // move, so only the pieces have to be replaced.
    if (!placement.isEmpty())
        f.Echiquier->SetPosition(placement.toStdString());
    const QStringList liste = coups.split(' ');
    for (const QString& coup : liste) {
        const std::string c = coup.toStdString();
        QVERIFY(f.Echiquier->PlayMove(StrToSquare(c.substr(0, 2)), StrToSquare(c.substr(2, 2))));
    }
    // QTEST compares with the column of that name in the current row. Using value(0) yields an
    // empty string when no message came, so the test fails with a comparison instead of reading
    // past the end of the list.
    QTEST(banc.Messages.value(0), "message");
    QTEST(f.LblResultat->text(), "ligne");
    QCOMPARE(banc.Messages.size(), 1);
    QCOMPARE(banc.Sons.last(), int(S::Pat));
    // The stored result keeps the PGN spelling 1/2-1/2, while the line shown to the player uses
    // ½-½.
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("1/2-1/2"));
    QVERIFY(!f.Partie->TempoHorloge().isActive());
    // The final move stays in the list, after its first line.
    QCOMPARE(f.ListeCoups->count(), liste.size() + 1);
}

void TestGameFlow::capturesAreCountedAfterTheMoveSound()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    f.Echiquier->PlayMove(E2, E4);
    f.Echiquier->PlayMove(D7, D5);
    banc.Sons.clear();
    f.Echiquier->PlayMove(E4, D5);
    QCOMPARE(banc.Sons, (QList<int> {S::Legal, S::Capture}));
    // Counters are looked up by the letter of the piece taken, in lower case for Black's. The
    // object names are checked as well, so renaming these labels breaks the test even when the
    // counting still works.
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("1"));
    QCOMPARE(f.Compteur('p')->objectName(), QStringLiteral("Label1"));
    f.Echiquier->PlayMove(D8, D5);
    QCOMPARE(f.Compteur('P')->text(), QStringLiteral("1"));
    QCOMPARE(f.Compteur('P')->objectName(), QStringLiteral("Label6"));
    QCOMPARE(f.Compteur('Q')->objectName(), QStringLiteral("Label0"));
    // A new game puts every counter back to 0.
    banc.NouvellePartieEntreHumains();
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("0"));
    QCOMPARE(f.Compteur('P')->text(), QStringLiteral("0"));
}

void TestGameFlow::capturedKingIsIgnored()
{
    // Only an edited position lets a king be taken: it has no counter and is skipped.
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    // Black's king stands on e8 and White's rook on e1 with nothing between them, so the rook can
    // take it in one move.
    f.Echiquier->SetPosition(std::string("    k   ") + std::string(48, ' ') + "    R  K");
    QVERIFY(f.Echiquier->PlayMove(E1, E8));
    for (char c : QByteArray("pnbrqPNBRQ"))
        QCOMPARE(f.Compteur(c)->text(), QStringLiteral("0"));
    QVERIFY(!banc.Sons.contains(S::Capture));
}

void TestGameFlow::countersFollowTheGameAfterPlayingOn()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    // 1. e4 a6 2. e5 d5 3. exd6 e.p. cxd6: one pawn taken each.
    for (auto [de, vers] : {std::pair {E2, E4}, {A7, A6}, {E4, E5}, {D7, D5}, {E5, D6}, {C7, D6}})
        QVERIFY(f.Echiquier->PlayMove(de, vers));
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("1"));
    QCOMPARE(f.Compteur('P')->text(), QStringLiteral("1"));

    // Stepping back keeps the whole game's counts; playing on from 3. exd6 drops 3...cxd6.
    f.ListeCoups->setCurrentRow(5);
    f.AllerAuCoup();
    QCOMPARE(f.Compteur('P')->text(), QStringLiteral("1"));
    QVERIFY(f.Echiquier->PlayMove(E7, E6));
    // The new move 3...e6 replaces 3...cxd6. White's capture on d6 is still part of the game and
    // stays at 1, while Black's has gone and drops to 0.
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("1"));
    QCOMPARE(f.Compteur('P')->text(), QStringLiteral("0"));

    // From the start again: nothing taken, then the new line's own capture.
    f.BttnDebutClick();
    for (auto [de, vers] : {std::pair {D2, D4}, {E7, E5}, {D4, E5}})
        QVERIFY(f.Echiquier->PlayMove(de, vers));
    // The first line also had one black pawn taken, so a counter that was not recomputed from the
    // new line would show 2 here.
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("1"));
    QCOMPARE(f.Compteur('P')->text(), QStringLiteral("0"));
}

void TestGameFlow::lastMoveIsTintedWhenAsked()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    banc.NouvellePartieEntreHumains();
    QVERIFY(!f.mnuDernierCoup->isChecked());
    // Reads one pixel 3 points in from the square's origin, near its corner, so that the colour of
    // the square is compared and not the piece on it. The check on E2 at the end depends on this:
    // a pawn stands there in one picture and not in the other.
    const auto pixel = [&f](const QImage& image, Square sq) {
        return image.pixel(f.Echiquier->SquareOrigin(sq) + QPoint(3, 3));
    };
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    const QImage sans = f.Echiquier->BoardPicture();

    f.mnuDernierCoup->trigger();
    QVERIFY(f.mnuDernierCoup->isChecked());
    QVERIFY(f.XMLConfig().XML().Options().Affichage().DernierCoup());
    const QImage avec = f.Echiquier->BoardPicture();
    QVERIFY(pixel(avec, E2) != pixel(sans, E2));
    // The same pawn stands on e4 in both pictures, so a difference can only come from the tint.
    // C4, which the move did not touch, serves as the control.
    QVERIFY(pixel(avec, E4) != pixel(sans, E4));
    QCOMPARE(pixel(avec, C4), pixel(sans, C4));

    // The tint follows the game and the position shown in the list.
    QVERIFY(f.Echiquier->PlayMove(E7, E5));
    QImage image = f.Echiquier->BoardPicture();
    QCOMPARE(pixel(image, E4), pixel(sans, E4));
    QVERIFY(pixel(image, E5) != pixel(sans, E5));
    // At the start of the game no move leads to the position shown, so e2 must be back to its
    // plain colour.
    f.BttnDebutClick();
    image = f.Echiquier->BoardPicture();
    QCOMPARE(pixel(image, E2), pixel(sans, E2));

    f.mnuDernierCoup->trigger();
    QVERIFY(!f.XMLConfig().XML().Options().Affichage().DernierCoup());
}

void TestGameFlow::promotionAsksThePerson_data()
{
    QTest::addColumn<QString>("imposee");
    QTest::addColumn<int>("bouton"); // 0 knight, 1 bishop, 2 rook, 3 queen
    QTest::addColumn<bool>("dialogue");
    QTest::addColumn<char>("piece");
    QTest::newRow("knight chosen") << "" << 0 << true << 'N';
    QTest::newRow("queen kept") << "" << 3 << true << 'Q';
    // With a piece imposed no dialog opens, so the button column is not used in this row.
    QTest::newRow("given by a replay") << "R" << 0 << false << 'R';
}

void TestGameFlow::promotionAsksThePerson()
{
    QFETCH(QString, imposee);
    QFETCH(int, bouton);
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    f.Echiquier->SetPosition(std::string("    k   ") + " P      " + std::string(40, ' ') + "    K   ");
    f.Echiquier->SetWhiteToMove(true);
    // The computer has Black: White's promotion is still the person's to choose.
    f.Echiquier->SetComputerPlaysBlack(true);
    // Set for every row; an empty string means that nothing is imposed and the person is asked.
    f.Partie->ImposerPromotion(imposee);
    banc.Repondre = [bouton](QDialog& d) {
        auto& p = dynamic_cast<TfrmPromotion&>(d);
        QRadioButton* boutons[4] = {p.Cavalier, p.Fou, p.Tour, p.Dame};
        boutons[bouton]->setChecked(true);
        return int(QDialog::Accepted);
    };
    banc.Sons.clear();
    QVERIFY(f.Echiquier->ExecuteMove(B7, B8));
    f.Echiquier->SetComputerPlaysBlack(false);
    QTEST(f.Echiquier->Piece(B8), "piece");
    QTEST(!banc.Dialogues.isEmpty(), "dialogue");
    // An imposed promotion serves once. If it stayed set, the next pawn to promote would take the
    // same piece without asking.
    QVERIFY(f.Partie->PromotionImposee().isEmpty());
    // Only the first two sounds are compared, because the rows differ afterwards: a queen or rook
    // on b8 gives check to the king on e8 along the open rank, and a knight does not.
    QCOMPARE(banc.Sons.mid(0, 2), (QList<int> {S::Legal, S::Promotion}));
}

void TestGameFlow::sideToMoveMarks()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    QVERIFY(f.ShapeBas->Marque());
    QCOMPARE(f.ShapeBas->Couleur(), QColor(220, 255, 185));
    QVERIFY(!f.ShapeHaut->Marque());
    f.Echiquier->PlayMove(E2, E4);
    QVERIFY(f.ShapeHaut->Marque());
    QVERIFY(!f.ShapeBas->Marque());
    f.Echiquier->PlayMove(F7, F6);
    // With the f-pawn gone from f7, the queen on h5 attacks e8 through g6 and f7. Black's mark
    // must take the check colour, and 2...g6 closes the line again.
    f.Echiquier->PlayMove(D1, H5); // check
    QCOMPARE(f.ShapeHaut->Couleur(), QColor(255, 185, 151));
    // The flag is already down when the move returns, although the check still stands on the
    // board. The colour of the mark therefore has to last without it.
    QVERIFY(!f.EchecSignale);
    f.Echiquier->PlayMove(G7, G6);
    QCOMPARE(f.ShapeBas->Couleur(), QColor(220, 255, 185));
}

void TestGameFlow::muteSilencesAndIsStoredAtOnce()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.NouvellePartieEntreHumains();
    f.mnuSon->trigger();
    QVERIFY(f.mnuSon->isChecked());
    QCOMPARE(f.XMLConfig().XML().Options().Jeu().Muet(), true);
    f.Echiquier->PlayMove(E2, E4);
    // The bench's record must be empty from the start of the game for this to hold, so it also
    // relies on NouvellePartieEntreHumains leaving no sound behind.
    QVERIFY(banc.Sons.isEmpty());
    f.mnuSon->trigger();
    QVERIFY(!f.mnuSon->isChecked());
    QCOMPARE(f.XMLConfig().XML().Options().Jeu().Muet(), false);
    f.Echiquier->PlayMove(E7, E5);
    // Exactly one sound: the move played while muted is dropped, not kept and played once the
    // sound is back.
    QCOMPARE(banc.Sons, QList<int> {S::Legal});
}

void TestGameFlow::soundsNeverBlock()
{
    // The real player, on a machine that may have no audio device at all: each sound returns
    // at once, a new one cuts the last, and a missing file is skipped.
    const QDir sons(QStringLiteral(DORVALEX_SOUNDS_DIR));
    // The player asks this function for the path of each sound. An empty path means that there is
    // no such file, and pat.wav is always reported so, even where it exists.
    TJoueurSons joueur(nullptr, [&](const QString& nom) {
        return sons.exists(nom) && nom != QLatin1String("pat.wav") ? sons.filePath(nom) : QString();
    });
    for (int kind = 0; kind < S::NombreSons; ++kind)
        joueur.Jouer(kind);
    // Numbers just outside the range at both ends must be ignored. There is nothing to compare in
    // this test: it passes when all the calls return and the program is still running.
    joueur.Jouer(-1);
    joueur.Jouer(S::NombreSons);
    QTest::qWait(100);
    joueur.Jouer(S::Legal);
    joueur.Jouer(S::Pat);
}

// The computer answers from the opening book when one is found and the option is on (its
// default); the option is kept in the settings, and greyed when no book is found.
void TestGameFlow::openingBookIsAnOption()
{
    namespace book = engine::test;
    // A bench of its own is needed because the book's path has to be set before the window opens,
    // and init() has already opened the shared one.
    TBanc banc;
    banc.EcrireConfig();
    banc.Livre = banc.Dossier.filePath(QStringLiteral("book.bin"));
    // The book is searched by Polyglot key, which depends on the pieces, the side to move and the
    // castling rights. All three must match the board after 1. e4, or the entry is never found.
    engine::EnginePosition afterE4;
    const std::string placement = "rnbqkbnrpppppppp                    P           PPPP PPPRNBQKBNR";
    std::copy(placement.begin(), placement.end(), afterE4.placement);
    afterE4.whiteToMove = false;
    afterE4.castling = 15;
    // The book holds a single entry, with the unusual reply 1...h5, so a pawn on h5 points to the
    // book and not to a search. The reply comes after PlayMove has returned, which is why the
    // check below waits for it.
    QVERIFY(book::WriteBook(banc.Livre, {{engine::PolyglotKey(afterE4), book::StoredMove("h7h5"), 1}}));
    TfrmMain& f = banc.Ouvrir();
    QVERIFY(f.mnuLivre->isEnabled());
    QVERIFY(f.mnuLivre->isChecked());
    banc.NouvellePartieEntreHumains();
    f.Echiquier->SetComputerPlaysBlack(true);
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    QTRY_COMPARE(f.Echiquier->Piece(H5), 'p');

    f.mnuLivre->trigger();
    QVERIFY(!f.mnuLivre->isChecked());
    QCOMPARE(f.XMLConfig().XML().Options().Jeu().LivreOuvertures(), false);
    QVERIFY(!f.Echiquier->HasOpeningBook());

    // No book anywhere: the command is greyed and says why; the setting is kept.
    TBanc sansLivre;
    sansLivre.EcrireConfig();
    TfrmMain& g = sansLivre.Ouvrir();
    QVERIFY(!g.mnuLivre->isEnabled());
    QVERIFY(!g.mnuLivre->isChecked());
    QVERIFY(g.mnuLivre->toolTip().contains(QStringLiteral("gnuchess-book")));
    // The command shows as unchecked because no book is there, but that display must not overwrite
    // the stored choice: the option is still on if a book is found later.
    QCOMPARE(g.XMLConfig().XML().Options().Jeu().LivreOuvertures(), true);
}

void TestGameFlow::resignAndAgreedDrawEndTheGame_data()
{
    QTest::addColumn<bool>("ordinateur"); // the computer plays Black
    QTest::addColumn<int>("demiCoups"); // played before the command: 1. e4 e5 2. Nf3
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("resultat");
    QTest::addColumn<QString>("ligne");
    // After 1. e4 e5 the person, who has White, is to move and resigns, hence 0-1. In the next row
    // 2. Nf3 has been played and Black is to move, hence 1-0.
    QTest::newRow("the person resigns against the computer") << true << 2 << "mnuAbandonner"
                                                             << "0-1"
                                                             << "0-1 : les Blancs abandonnent";
    QTest::newRow("between two people the side to move resigns") << false << 3 << "mnuAbandonner"
                                                                 << "1-0"
                                                                 << "1-0 : les Noirs abandonnent";
    QTest::newRow("two people agree a draw") << false << 3 << "mnuNulleAccord"
                                             << "1/2-1/2"
                                             << "½-½ : nulle d'un commun accord";
}

void TestGameFlow::resignAndAgreedDrawEndTheGame()
{
    QFETCH(bool, ordinateur);
    QFETCH(int, demiCoups);
    QFETCH(QString, commande);
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    if (ordinateur) {
        banc.Repondre = [](QDialog&) { return int(QDialog::Accepted); };
        f.mnuNouveauExecute();
        QVERIFY(f.Echiquier->ComputerPlaysBlack());
        // The computer's replies are played here, so that the game is the same in every row.
        f.Echiquier->SetComputerPlaysBlack(false);
    } else {
        banc.NouvellePartieEntreHumains();
    }
    const std::pair<Square, Square> coups[] = {{E2, E4}, {E7, E5}, {G1, F3}};
    for (int i = 0; i < demiCoups; ++i)
        QVERIFY(f.Echiquier->PlayMove(coups[i].first, coups[i].second));
    // Black goes back to the computer only now, with White to move in that row, so it has no move
    // to look for. The commands are then refreshed to match the new sides before they are checked.
    f.Echiquier->SetComputerPlaysBlack(ordinateur);
    f.MettreAJourCommandes();
    QVERIFY(f.mnuAbandonner->isEnabled());
    QCOMPARE(f.mnuProposerNulle->isEnabled(), ordinateur);
    QCOMPARE(f.mnuNulleAccord->isEnabled(), !ordinateur);

    (commande == QLatin1String("mnuAbandonner") ? f.mnuAbandonner : f.mnuNulleAccord)->trigger();
    QTEST(f.Partie->Resultat(), "resultat");
    QTEST(f.LblResultat->text(), "ligne");
    QVERIFY(f.LblResultat->isVisibleTo(&f));
    QVERIFY(!f.Partie->TempoHorloge().isActive());
    QVERIFY(!f.BttnConseil->isEnabled());
    QVERIFY(
        !f.mnuAbandonner->isEnabled() && !f.mnuProposerNulle->isEnabled() && !f.mnuNulleAccord->isEnabled());
    // The last move stays in the list: it did not end the game.
    QCOMPARE(f.ListeCoups->count(), demiCoups + 1);
    // Nobody moves in the final position, the computer included.
    QVERIFY(!f.Echiquier->HasLegalMove());
    // One move for each colour, so the test covers whichever side is to move. Both would be
    // ordinary pawn moves if the game were still going on.
    QVERIFY(!f.Echiquier->PlayMove(D2, D4) && !f.Echiquier->PlayMove(D7, D5));
    QVERIFY(!f.Echiquier->Thinking());

    // The saved game carries the result, in its tag and after its moves.
    const QString fichier = banc.Dossier.filePath(QStringLiteral("fin.pgn"));
    EnregistrerPartie(fichier, *f.Echiquier,
        f.Partie->InfosPartie(QStringLiteral("Essai"), QStringLiteral("1")), 0,
        TModeEnregistrement::Remplacer);
    QFile lu(fichier);
    QVERIFY(lu.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(lu.readAll());
    QFETCH(QString, resultat);
    QVERIFY2(texte.contains(QStringLiteral("[Result \"%1\"]").arg(resultat)), qPrintable(texte));
    // The result tag ends with a quote and a bracket, so only a result written after the moves can
    // satisfy this check.
    QVERIFY2(texte.trimmed().endsWith(QLatin1Char(' ') + resultat), qPrintable(texte));

    // Stepping back and playing on resumes the game, as after any other end.
    f.Echiquier->SetComputerPlaysBlack(false);
    f.BttnPrecedentClick();
    // One step back gives Black the move after two half-moves, and White after three, so the move
    // played depends on the row. The computer had to give up Black first, since in its row the
    // move to play is Black's.
    QVERIFY(f.Echiquier->WhiteToMove() ? f.Echiquier->PlayMove(D2, D4) : f.Echiquier->PlayMove(D7, D5));
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("*"));
    QVERIFY(f.mnuAbandonner->isEnabled());
}

void TestGameFlow::computerTakesADrawOnlyWhenNotAhead_data()
{
    QTest::addColumn<QString>("fen"); // White, the person, to move
    QTest::addColumn<bool>("acceptee");
    // The computer has Black in all the rows, so being ahead means that White lacks material. The
    // last row has one extra black rook and shows that less than a queen is enough for a refusal.
    QTest::newRow("level position") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" << true;
    QTest::newRow("the computer a queen down")
        << "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" << true;
    QTest::newRow("the computer a queen up")
        << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1" << false;
    QTest::newRow("the computer a rook up") << "r5k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1" << false;
}

void TestGameFlow::computerTakesADrawOnlyWhenNotAhead()
{
    QFETCH(QString, fen);
    QFETCH(bool, acceptee);
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.Repondre = [](QDialog&) { return int(QDialog::Accepted); };
    f.mnuNouveauExecute();
    TPositionDepart position;
    QVERIFY(LireFen(fen.toStdString(), position));
    // The game begun through the dialog keeps its players, with the computer as Black, and only
    // its starting position is replaced.
    f.Echiquier->NewGameFrom(position);
    f.MettreAJourCommandes();
    QVERIFY(f.mnuProposerNulle->isEnabled());
    QVERIFY(!f.mnuNulleAccord->isEnabled());

    f.mnuProposerNulle->trigger();
    QCOMPARE(banc.Messages.size(), 1);
    if (acceptee) {
        QCOMPARE(banc.Messages.first(), QStringLiteral("L'ordinateur accepte la nulle."));
        QCOMPARE(f.Partie->Resultat(), QStringLiteral("1/2-1/2"));
        QCOMPARE(f.LblResultat->text(), QStringLiteral("½-½ : nulle acceptée par l'ordinateur"));
        // The position itself still has moves; there are none to play because the agreed draw has
        // closed the game.
        QVERIFY(!f.Echiquier->HasLegalMove());
    } else {
        QCOMPARE(banc.Messages.first(), QStringLiteral("L'ordinateur refuse la nulle : la partie continue."));
        QCOMPARE(f.Partie->Resultat(), QStringLiteral("*"));
        QVERIFY(f.Echiquier->HasLegalMove());
        QVERIFY(f.mnuProposerNulle->isEnabled());
    }
}

void TestGameFlow::boardTurnsRoundForAPersonPlayingBlack()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    // The person takes Black: the computer plays White.
    const auto personneNoirs = [](QDialog& d) {
        auto& n = dynamic_cast<TfrmNouveau&>(d);
        n.ChkNoirs->setChecked(false);
        n.ChkBlancs->setChecked(true);
        n.TxtNoirs->setText(QStringLiteral("Claire"));
        return int(QDialog::Accepted);
    };
    // Starts a game with the given answer, then takes White away from the computer so that no
    // reply changes the board during the checks.
    const auto nouvelle = [&](const std::function<int(QDialog&)>& reponse) {
        banc.Repondre = reponse;
        f.mnuNouveauExecute();
        // The computer's first move is of no interest here.
        f.Echiquier->SetComputerPlaysWhite(false);
    };

    // Off by default: the board stays as it is.
    QVERIFY(!f.mnuRetournerPourLesNoirs->isChecked());
    nouvelle(personneNoirs);
    QVERIFY(!f.Echiquier->WhiteOnTop());

    f.mnuRetournerPourLesNoirs->trigger();
    QCOMPARE(f.XMLConfig().XML().Options().Affichage().RetournerPourLesNoirs(), true);
    nouvelle(personneNoirs);
    QVERIFY(f.Echiquier->WhiteOnTop());
    // Compares pointers, not texts: NomNoirs designates the label on Black's side of the board and
    // changes place when the board turns. Code that wants a player's name should go through it and
    // not assume top or bottom.
    QCOMPARE(f.NomNoirs, f.LblBas);
    QCOMPARE(f.LblBas->text(), QStringLiteral("Claire"));
    QCOMPARE(f.LblHaut->text(), QStringLiteral("Dorvalex"));
    // A per-game orientation: the stored one is left alone.
    QCOMPARE(f.XMLConfig().XML().Options().Affichage().InverserPlateau(), false);

    // Between two people the board comes back as stored.
    banc.NouvellePartieEntreHumains();
    QVERIFY(!f.Echiquier->WhiteOnTop());
    QCOMPARE(f.LblBas->text(), QStringLiteral("Anne"));
}

void TestGameFlow::cadenceOfTheNewGameDialogReachesTheClocks()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    banc.Horloge = 1'000;
    banc.Repondre = [](QDialog& d) {
        auto& n = dynamic_cast<TfrmNouveau&>(d);
        // Black is a person too, so no computer reply touches the clocks. The cadence is found by
        // its exact text: findText gives -1 when no item matches, which would leave nothing
        // selected.
        n.ChkNoirs->setChecked(false);
        n.CbCadence->setCurrentIndex(n.CbCadence->findText(QStringLiteral("5 min + 3 s")));
        return int(QDialog::Accepted);
    };
    f.mnuNouveauExecute();
    QCOMPARE(f.Partie->Pendule().Cadence(), TCadence(TControleTemps::Simple(300'000, 3'000)));
    QCOMPARE(f.LblDureeBlancs->text(), QStringLiteral("5:00"));
    banc.Horloge += 2'000;
    f.Partie->TopHorloge();
    QCOMPARE(f.LblDureeBlancs->text(), QStringLiteral("4:58"));
    QCOMPARE(f.LblDureeNoirs->text(), QStringLiteral("5:00"));
    f.Echiquier->PlayMove(E2, E4);
    // The 3 seconds are added once White has moved: 300000 - 2000 + 3000 = 301000 ms. The
    // simulated clock does not advance during the move itself.
    QCOMPARE(f.Partie->Pendule().Temps(true), qint64(301'000));
    // Kept for the next game.
    TfrmNouveau suivant(&f);
    suivant.RemplirCadence(CadenceDesReglages(f.XMLConfig().XML().Options().Jeu()));
    QCOMPARE(suivant.CbCadence->currentText(), QStringLiteral("5 min + 3 s"));
}

// Provides main() with a QApplication, which the windows need. As the class with Q_OBJECT is
// declared in this .cpp, the moc output has to be included after it or the program does not link.
QTEST_MAIN(TestGameFlow)
#include "test_app_gameflow.moc"
