// Playing without the mouse on the main window: moves typed in the entry, moves by two clicks
// taking the road of a dropped move, and the board described for screen readers.
#include "FenetreTest.h"
#include "JoueurSons.h"
#include "ListeCoups.h"
#include "Nouveau.h"
#include "PanneauRepliable.h"
#include "Promotion.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {

const char* const kDepart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Only kings and rooks, with all four castling rights: nothing stands between them, so White may
// castle on either side.
const char* const kRoques = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char* const kPromotion = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1";
// The knights on b1 and f1 both reach d2, which makes a bare "Cd2" ambiguous.
const char* const kDeuxCavaliers = "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1";

// The placement and side to move of the position shown.
QString Fen(const TfrmMain& f)
{
    // Keeps the first two fields of the FEN, so expected values need no castling rights, en
    // passant square or counters: "4k3/8/8/8/8/8/8/R3K3 w - - 0 1" gives "4k3/8/8/8/8/8/8/R3K3 w".
    const QString fen = QString::fromStdString(EcrireFen(f.Partie->PositionAffichee()));
    return fen.section(u' ', 0, 1);
}

// Replaces whatever the entry holds, then submits it with Return. setText works on a disabled
// entry too, but the key press is ignored there.
void Taper(TfrmMain& f, const QString& texte)
{
    f.TxtCoup->setText(texte);
    QTest::keyClick(f.TxtCoup, Qt::Key_Return);
}

// Gives an empty string when the widget has no accessible interface, so a comparison fails instead
// of dereferencing null.
QString Description(QWidget* w)
{
    QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(w);
    return acces ? acces->text(QAccessible::Description) : QString();
}

} // namespace

// Tests of the move entry, of moves by clicks and of the board's accessible text. There is no
// init(): each test opens its own window, most of them through Partie(), because the notation or
// the level has to be in the configuration beforehand.
class TestSaisie : public QObject
{
    Q_OBJECT
private slots:
    void typedMove_data();
    void typedMove();
    void typedMoveTakesTheRoadOfADrop();
    void entryWaitsForTheComputer();
    void entryClosedAtTheEnd();
    void windowShortcutsActOnTheGame();
    void clickClickPlaysOnTheWindow();
    void promotionByClicksAsksThePlayer();
    void boardIsDescribed();
    void notationIsASetting();

private:
    void Partie(int notation, const char* fen);
    std::unique_ptr<TBanc> FBanc;
};

// Opens a window set to the given notation and starts a game between humans from the given FEN. It
// must come first in a test, since it replaces FBanc and with it the previous window.
void TestSaisie::Partie(int notation, const char* fen)
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig("<Notation>" + QByteArray::number(notation) + "</Notation>");
    FBanc->Ouvrir();
    FBanc->NouvellePartieEntreHumains();
    TPositionDepart position;
    // On an unreadable FEN this returns from the helper with the game left at its usual start; the
    // test is already marked failed by then.
    QVERIFY(LireFen(fen, position));
    FBanc->Fenetre->Echiquier->NewGameFrom(position);
}

void TestSaisie::typedMove_data()
{
    QTest::addColumn<int>("notation"); // 0 English, 1 French
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("apres"); // placement and side to move, or the message's start

    // The row names and typed texts contain accents, hence fromUtf8; a FEN is plain ASCII, for
    // which Latin-1 is enough.
    const auto ligne
        = [](const char* nom, int notation, const char* fen, const char* texte, const char* apres) {
              QTest::newRow(nom) << notation << QString::fromLatin1(fen) << QString::fromUtf8(texte)
                                 << QString::fromUtf8(apres);
          };
    ligne("coordonnées", 1, kDepart, "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b");
    ligne("coordonnées avec tiret", 0, kDepart, "g1-f3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b");
    ligne("notation française", 1, kDepart, "Cf3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b");
    ligne("notation anglaise réglée", 0, kDepart, "Nf3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b");
    // The same text as the row above, under the other setting: N names no piece in French, so it
    // cannot be read, where "Cf3" can.
    ligne("lettre anglaise en français", 1, kDepart, "Nf3", "Coup illisible");
    ligne("roque", 1, kRoques, "O-O", "r3k2r/8/8/8/8/8/8/R4RK1 b");
    // Castling is accepted with zeros as well as with capital letters O. The king ends on c1 and
    // the rook on d1: "2KR3R".
    ligne("grand roque", 0, kRoques, "0-0-0", "r3k2r/8/8/8/8/8/8/2KR3R b");
    ligne("promotion nommée", 1, kPromotion, "e8=D", "4Q3/8/8/8/8/8/k7/4K3 b");
    // No piece is named, so the dialog is asked and the knight chosen in typedMove() appears on
    // e8. The row above names the queen and must open no dialog.
    ligne("promotion demandée", 1, kPromotion, "e7e8", "4N3/8/8/8/8/8/k7/4K3 b");
    // A readable text for a move the pawn cannot make gets another message than one that cannot be
    // read at all.
    ligne("illégal", 1, kDepart, "e2e5", "Coup impossible");
    ligne("ambigu", 1, kDeuxCavaliers, "Cd2", "Coup ambigu");
    ligne("charabia", 1, kDepart, "au secours", "Coup illisible");
}

void TestSaisie::typedMove()
{
    QFETCH(int, notation);
    QFETCH(QString, depart);
    QFETCH(QString, texte);
    QFETCH(QString, apres);
    // The temporary byte array lives until the call returns, so the pointer stays valid for as
    // long as Partie() uses it.
    Partie(notation, depart.toLatin1().constData());
    TfrmMain& f = *FBanc->Fenetre;
    // Asked for the piece, the player takes a knight.
    FBanc->Repondre = [](QDialog& d) {
        // The cast to a reference throws if any other dialog opens, so an unexpected box cannot
        // pass for the promotion.
        dynamic_cast<TfrmPromotion&>(d).Cavalier->setChecked(true);
        return int(QDialog::Accepted);
    };
    const QString avant = Fen(f);

    Taper(f, texte);

    // The expected value decides which outcome is checked: a message starts with "Coup ", which no
    // FEN placement does.
    if (apres.startsWith(QLatin1String("Coup "))) {
        // Said next to the entry, the text kept for correction; nothing played, no box.
        QCOMPARE(Fen(f), avant);
        // isHidden() reads the label's own state. isVisible() would also depend on the window,
        // which this test does not show itself.
        QVERIFY(!f.LblErreurCoup->isHidden());
        QVERIFY2(f.LblErreurCoup->text().startsWith(apres), qPrintable(f.LblErreurCoup->text()));
        QCOMPARE(f.TxtCoup->text(), texte);
        QVERIFY(FBanc->Erreurs.isEmpty() && FBanc->Messages.isEmpty());
        // Correcting the text takes the message away.
        QTest::keyClick(f.TxtCoup, Qt::Key_Backspace);
        QVERIFY(f.LblErreurCoup->isHidden());
        return;
    }
    QCOMPARE(Fen(f), apres);
    QVERIFY(f.TxtCoup->text().isEmpty());
    QVERIFY(f.LblErreurCoup->isHidden());
    // Only the promotion typed without a piece opens a dialog; the other moves played, "e8=D"
    // included, must open none.
    QCOMPARE(FBanc->Dialogues.size(), texte == QLatin1String("e7e8") ? 1 : 0);
}

void TestSaisie::typedMoveTakesTheRoadOfADrop()
{
    Partie(1, kDepart);
    TfrmMain& f = *FBanc->Fenetre;
    Taper(f, QStringLiteral("e4"));
    Taper(f, QStringLiteral("d5"));
    // 1. e4 d5 2. exd5: the list holds the starting row and three half-moves, hence four rows, and
    // row 3 shows the squares rather than the text typed. The counter is that of the black pawn
    // taken.
    Taper(f, QStringLiteral("exd5"));
    // The move list, the sounds and the counters follow as for a dropped move.
    QCOMPARE(f.ListeCoups->count(), 4);
    QCOMPARE(f.ListeCoups->item(3)->text(), QStringLiteral("2. E4-D5"));
    QVERIFY(FBanc->Sons.contains(TJoueurSons::Legal));
    QVERIFY(FBanc->Sons.contains(TJoueurSons::Capture));
    QCOMPARE(f.Compteur('p')->text(), QStringLiteral("1"));
}

void TestSaisie::entryWaitsForTheComputer()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig("<Niveau>1</Niveau>");
    TfrmMain& f = FBanc->Ouvrir();
    FBanc->Repondre = [](QDialog& d) {
        auto& n = dynamic_cast<TfrmNouveau&>(d);
        // The boxes choose the sides the computer plays: White stays with the player, Black goes
        // to the engine.
        n.ChkBlancs->setChecked(false);
        n.ChkNoirs->setChecked(true);
        return int(QDialog::Accepted);
    };
    f.mnuNouveauExecute();
    QTRY_VERIFY(f.TxtCoup->isEnabled());
    Taper(f, QStringLiteral("e2e4"));
    // The computer has the move: its answer comes through the event loop, the entry waits.
    f.ActualiserSaisie();
    QVERIFY(!f.TxtCoup->isEnabled());
    // Typed while the entry is disabled, this move must be dropped, not kept for later. The proof
    // comes below: three rows, for the start, e2e4 and the reply, and the pawn still on d2.
    Taper(f, QStringLiteral("d2d4"));
    QTRY_VERIFY(f.TxtCoup->isEnabled());
    QVERIFY(f.Echiquier->WhiteToMove());
    QCOMPARE(f.ListeCoups->count(), 3);
    QCOMPARE(f.Echiquier->Piece(D2), 'P');
}

void TestSaisie::entryClosedAtTheEnd()
{
    Partie(1, kDepart);
    TfrmMain& f = *FBanc->Fenetre;
    // The shortest mate, its last move typed with the French queen letter and the mate sign.
    for (const char* coup : {"f3", "e5", "g4", "Dh4#"})
        Taper(f, QString::fromLatin1(coup));
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("0-1"));
    QCOMPARE(FBanc->Messages, QStringList {QStringLiteral("Echec et mat.")});
    QTRY_VERIFY(!f.TxtCoup->isEnabled());
    QTRY_COMPARE(Description(f.Echiquier),
        QStringLiteral("Dernier coup : 2... Dh4, échec. 0-1 : les Noirs gagnent (mat)."));
    // Back in the list, play may go on from there.
    f.BttnPrecedentClick();
    // One step back shows the position after 2. g4, with Black to move, so a move can be typed
    // again.
    QTRY_VERIFY(f.TxtCoup->isEnabled());
}

void TestSaisie::windowShortcutsActOnTheGame()
{
    Partie(1, kDepart);
    TfrmMain& f = *FBanc->Fenetre;
    f.show();
    // Focus is checked below, and a widget has it only in an active window; being exposed would
    // not be enough.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.mnuSaisirCoup->trigger();
    QVERIFY(f.TxtCoup->hasFocus());
    // A move played from the entry hands the focus back to the board.
    QTest::keyClicks(f.TxtCoup, QStringLiteral("e4"));
    QTest::keyClick(f.TxtCoup, Qt::Key_Return);
    QCOMPARE(f.Echiquier->Piece(E4), 'P');
    QVERIFY(f.Echiquier->hasFocus());

    // Back in the entry, the window's commands keep their keys; the text stays as typed.
    f.mnuSaisirCoup->trigger();
    QTest::keyClicks(f.TxtCoup, QStringLiteral("d5"));
    // A line edit normally uses Ctrl+Z, Ctrl+Y and Ctrl+C for its own text. Here they must reach
    // the window: e4 is taken back, then replayed, and the coordinates are toggled.
    QTest::keyClick(f.TxtCoup, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Echiquier->Piece(E4), ' ');
    QTest::keyClick(f.TxtCoup, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.Echiquier->Piece(E4), 'P');
    // Read beforehand so that the check holds whichever way the setting starts.
    const bool coordonnees = f.mnuCoordonnes->isChecked();
    QTest::keyClick(f.TxtCoup, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.mnuCoordonnes->isChecked(), !coordonnees);
    QGuiApplication::clipboard()->setText(QStringLiteral("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
    QTest::keyClick(f.TxtCoup, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Fen(f), QStringLiteral("4k3/8/8/8/8/8/8/R3K3 w"));
    // No slash in the entry: the FEN went to the board and was not pasted as text as well.
    QVERIFY(!f.TxtCoup->text().contains(u'/'));
    // A move in the clipboard is the entry's to paste.
    f.TxtCoup->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("Ta8"));
    QTest::keyClick(f.TxtCoup, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.TxtCoup->text(), QStringLiteral("Ta8"));

    // A click on the board takes the focus from the entry.
    const int s = f.Echiquier->SizeOfSquare();
    // The origin is a corner of the square, so half a side is added to click its centre. In the
    // position just pasted e4 is empty, so the click picks up no piece.
    QTest::mouseClick(f.Echiquier, Qt::LeftButton, {}, f.Echiquier->SquareOrigin(E4) + QPoint(s / 2, s / 2));
    QVERIFY(f.Echiquier->hasFocus());
}

void TestSaisie::clickClickPlaysOnTheWindow()
{
    Partie(1, kDepart);
    TfrmMain& f = *FBanc->Fenetre;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The centre is worked out at each call, so a click made after the board has been turned still
    // aims at the named square.
    const auto centre = [&f](Square sq) {
        return f.Echiquier->SquareOrigin(sq)
            + QPoint(f.Echiquier->SizeOfSquare() / 2, f.Echiquier->SizeOfSquare() / 2);
    };
    QTest::mouseClick(f.Echiquier, Qt::LeftButton, {}, centre(G1));
    QCOMPARE(f.Echiquier->SelectedSquare(), G1);
    QTest::mouseClick(f.Echiquier, Qt::LeftButton, {}, centre(F3));
    QCOMPARE(f.Echiquier->Piece(F3), 'N');
    QCOMPARE(f.ListeCoups->count(), 2);
    // The whole list is compared: a quiet move makes one sound, and the click that picked the
    // knight makes none.
    QCOMPARE(FBanc->Sons, QList<int> {TJoueurSons::Legal});
    // Turning the board round, or the editor's right button, forgets a picked piece.
    QTest::mouseClick(f.Echiquier, Qt::LeftButton, {}, centre(E7));
    QCOMPARE(f.Echiquier->SelectedSquare(), E7);
    f.mnuInverserPlateau->trigger();
    QCOMPARE(f.Echiquier->SelectedSquare(), None);
    // Picked again on the turned board, so that the next command has a selection to forget.
    QTest::mouseClick(f.Echiquier, Qt::LeftButton, {}, centre(E7));
    f.mnuPopup->trigger();
    QCOMPARE(f.Echiquier->SelectedSquare(), None);
}

void TestSaisie::promotionByClicksAsksThePlayer()
{
    Partie(1, kPromotion);
    TfrmMain& f = *FBanc->Fenetre;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    FBanc->Repondre = [](QDialog& d) {
        // A rook rather than the usual queen, so the piece found on e8 must come from the dialog's
        // answer.
        dynamic_cast<TfrmPromotion&>(d).Tour->setChecked(true);
        return int(QDialog::Accepted);
    };
    const int s = f.Echiquier->SizeOfSquare();
    QTest::mouseClick(f.Echiquier, Qt::LeftButton, {}, f.Echiquier->SquareOrigin(E7) + QPoint(s / 2, s / 2));
    QTest::mouseClick(f.Echiquier, Qt::LeftButton, {}, f.Echiquier->SquareOrigin(E8) + QPoint(s / 2, s / 2));
    QCOMPARE(FBanc->Dialogues, QStringList {QStringLiteral("dorvalex::TfrmPromotion")});
    QCOMPARE(f.Echiquier->Piece(E8), 'R');
    QVERIFY(FBanc->Sons.contains(TJoueurSons::Promotion));
}

void TestSaisie::boardIsDescribed()
{
    Partie(1, kDepart);
    TfrmMain& f = *FBanc->Fenetre;
    QCOMPARE(f.Echiquier->accessibleName(), QStringLiteral("Échiquier"));
    QVERIFY(!f.TxtCoup->accessibleName().isEmpty());
    QVERIFY(!f.ListeCoups->accessibleName().isEmpty());
    // QTRY_COMPARE repeats the check while events are processed, so the description may be
    // refreshed after the move rather than during it.
    QTRY_COMPARE(Description(f.Echiquier), QStringLiteral("Début de la partie. Trait aux Blancs."));
    Taper(f, QStringLiteral("e4"));
    QTRY_COMPARE(Description(f.Echiquier), QStringLiteral("Dernier coup : 1. e4. Trait aux Noirs."));
    // Typed as squares, yet described as "1... Cf6": the description follows the notation set, not
    // the way the move was entered, and the three dots mark a Black move.
    Taper(f, QStringLiteral("g8f6"));
    QTRY_COMPARE(Description(f.Echiquier), QStringLiteral("Dernier coup : 1... Cf6. Trait aux Blancs."));
    // The position shown counts: one step back in the list.
    f.BttnPrecedentClick();
    QTRY_COMPARE(Description(f.Echiquier), QStringLiteral("Dernier coup : 1. e4. Trait aux Noirs."));
    // In the notation of the settings.
    f.mnuNotation[0]->trigger();
    QTRY_COMPARE(Description(f.Echiquier), QStringLiteral("Dernier coup : 1. e4. Trait aux Noirs."));
    f.BttnDernierClick();
    QTRY_COMPARE(Description(f.Echiquier), QStringLiteral("Dernier coup : 1... Nf6. Trait aux Blancs."));
}

void TestSaisie::notationIsASetting()
{
    Partie(7, kDepart); // out of range: French
    TfrmMain& f = *FBanc->Fenetre;
    QVERIFY(f.mnuNotation[1]->isChecked());
    QCOMPARE(f.XMLConfig().XML().Options().Jeu().Notation(), 1);
    QVERIFY(f.TxtCoup->placeholderText().contains(QStringLiteral("Cf3")));
    // Under this choice the knight is written S. The setting, the example in the entry and the
    // reading of typed moves must all change together, while Piece() still answers 'N'.
    f.mnuNotation[3]->trigger();
    QCOMPARE(f.XMLConfig().XML().Options().Jeu().Notation(), 3);
    QVERIFY(f.TxtCoup->placeholderText().contains(QStringLiteral("Sf3")));
    Taper(f, QStringLiteral("Sf3"));
    QCOMPARE(f.Echiquier->Piece(F3), 'N');
    // The shortcut puts the focus in the entry, the move list's panel unfolded.
    QCOMPARE(f.mnuSaisirCoup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // Folded first, so that the last check proves the command unfolds the panel.
    f.PanHistorique->SetReplie(true);
    f.mnuSaisirCoup->trigger();
    QVERIFY(!f.PanHistorique->Replie());
}

// Supplies main() with the application object that widgets need, and runs the private slots in
// their order of declaration. The .moc include below is required because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestSaisie)
#include "test_app_saisie.moc"
