// The right mouse button on the main board (possible moves, position editor) and the
// piece-set command.
#include "FenetreTest.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

// Drives the main window's right click in its two modes: framing the moves of the clicked piece,
// and opening the piece menu of the position editor. Before each test and each data row, init()
// builds a new window whose ExecuterMenu hook stands in for a real popup menu. ClicDroit sends the
// click; the hook then counts the menu, records its checked letters in FCoches and triggers the
// item named by FChoix. Editer sets that letter for one click only, so a plain ClicDroit opens the
// menu without editing. The last test covers the piece-set command, answering its file dialog
// through the bench.
class TestEditeur : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rightClickFramesPossibleMoves_data();
    void rightClickFramesPossibleMoves();
    void editorMenuChecksTheSquaresLetter_data();
    void editorMenuChecksTheSquaresLetter();
    void editingDisablesSavingUntilTheNextGame();
    void editorOpensNoMenuOnTheFrame();
    void computerPlaysOnAfterAnEdit();
    void editKeepsEnPassantOnlyWhileItCanBeTaken_data();
    void editKeepsEnPassantOnlyWhileItCanBeTaken();
    void pieceSetCommand_data();
    void pieceSetCommand();

private:
    // Right click in the middle of a square of the main board.
    void ClicDroit(Square sq);
    // Right click that opens the editor's menu and chooses the item with that letter.
    void Editer(Square sq, char lettre);

    std::unique_ptr<TBanc> FBanc;
    // The editor's menu as it was opened: letters of the checked items.
    QString FCoches;
    // Number of menus opened since init(); a test that expects no menu compares it with 0.
    int FMenusOuverts = 0;
    // Letter the hook has to choose, ' ' for the item that empties a square; 0 leaves the menu
    // without a choice.
    char FChoix = 0;
};

void TestEditeur::init()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig();
    TEnvironnement env = FBanc->Environnement();
    // The hook must be in place before the window is built from env. It looks up FBanc->Fenetre
    // only when a menu opens, so the window need not exist yet here.
    env.ExecuterMenu = [this](QMenu&, const QPoint&) {
        ++FMenusOuverts;
        FCoches.clear();
        QAction* choisi = nullptr;
        for (QAction* a : FBanc->Fenetre->ArticlesPopupPieces()) {
            if (a->isChecked())
                FCoches += QChar(a->data().toInt());
            // The item's data is an int, so the letter goes through unsigned char to keep a char
            // above 127 from turning negative in the comparison.
            if (a->isCheckable() && a->data().toInt() == static_cast<unsigned char>(FChoix))
                choisi = a;
        }
        // Triggered after the loop, so that FCoches holds the checks as the menu opened, not as
        // the edit leaves them. A zero FChoix chooses no item, even if some item's data converts
        // to 0.
        if (choisi && FChoix)
            choisi->trigger();
    };
    FBanc->Fenetre = std::make_unique<TfrmMain>(env);
    FBanc->NouvellePartieEntreHumains();
    // The test object outlives each test, so its records are reset by hand, after the new game so
    // that setting it up leaves no trace in them.
    FCoches.clear();
    FMenusOuverts = 0;
    FChoix = 0;
}

void TestEditeur::ClicDroit(Square sq)
{
    TChessBrd* e = FBanc->Fenetre->Echiquier;
    // SquareOrigin gives a corner; half a square added both ways reaches the middle, whichever way
    // the board is turned.
    const QPoint centre = e->SquareOrigin(sq) + QPoint(e->SizeOfSquare() / 2, e->SizeOfSquare() / 2);
    QTest::mousePress(e, Qt::RightButton, {}, centre);
    QTest::mouseRelease(e, Qt::RightButton, {}, centre);
}

void TestEditeur::Editer(Square sq, char lettre)
{
    FChoix = lettre;
    ClicDroit(sq);
    // Back to 0, so that a later ClicDroit in the same test does not repeat the edit.
    FChoix = 0;
}

void TestEditeur::rightClickFramesPossibleMoves_data()
{
    QTest::addColumn<bool>("retourne");
    QTest::addColumn<int>("caseCliquee");
    // The order counts: the test compares the frames one by one with this list. For the e2 pawn,
    // e4 comes before e3 because the squares run from a8 to h1.
    QTest::addColumn<QList<int>>("jaunes");
    QTest::newRow("knight b1") << false << int(B1) << QList<int> {A3, C3};
    QTest::newRow("knight b1, board turned round") << true << int(B1) << QList<int> {A3, C3};
    QTest::newRow("pawn e2, from a8 to h1") << false << int(E2) << QList<int> {E4, E3};
    // White is to move, so Black's knight gets its own frame and no target: one frame in all.
    QTest::newRow("knight b8, not to move") << false << int(B8) << QList<int> {};
}

void TestEditeur::rightClickFramesPossibleMoves()
{
    QFETCH(bool, retourne);
    QFETCH(int, caseCliquee);
    QFETCH(QList<int>, jaunes);
    TfrmMain& f = *FBanc->Fenetre;
    f.OrienterPlateau(retourne);
    ClicDroit(static_cast<Square>(caseCliquee));
    // Held by reference, as the counts below must follow the board: for the b1 knight, 3 frames
    // after the click and 0 once a move is played.
    const TCasesEntourees& cadres = f.Echiquier->Frames();
    QCOMPARE(cadres.Nombre(), 1 + jaunes.size());
    // The clicked square's frame comes first, in a colour of its own; the targets follow from
    // element 1.
    QCOMPARE(int(cadres.Element(0)->NumCase), caseCliquee);
    QCOMPARE(cadres.Element(0)->Couleur, 0x800000u);
    for (int i = 0; i < jaunes.size(); ++i) {
        QCOMPARE(int(cadres.Element(i + 1)->NumCase), jaunes[i]);
        QCOMPARE(cadres.Element(i + 1)->Couleur, 0xFFFF00u);
    }
    QCOMPARE(FMenusOuverts, 0);

    // An empty square changes nothing; a move played clears the frames.
    ClicDroit(E4);
    QCOMPARE(cadres.Nombre(), 1 + jaunes.size());
    QVERIFY(f.Echiquier->PlayMove(G1, F3));
    QCOMPARE(cadres.Nombre(), 0);
}

void TestEditeur::editorMenuChecksTheSquaresLetter_data()
{
    QTest::addColumn<int>("caseCliquee");
    QTest::addColumn<QString>("coches");
    QTest::newRow("white queen") << int(D1) << QStringLiteral("Q");
    QTest::newRow("black knight") << int(G8) << QStringLiteral("n");
    QTest::newRow("empty square") << int(E4) << QStringLiteral(" ");
}

void TestEditeur::editorMenuChecksTheSquaresLetter()
{
    QFETCH(int, caseCliquee);
    TfrmMain& f = *FBanc->Fenetre;
    // Leaves three frames on the board, the knight's and its two targets, so that the change of
    // mode has something to clear.
    ClicDroit(B1);
    QCOMPARE(f.Echiquier->Frames().Nombre(), 3);
    f.mnuPopup->trigger();
    // The two right-click modes exclude each other: checking the editor unchecks the possible
    // moves.
    QVERIFY(f.mnuPopup->isChecked() && !f.mnuClicDroit->isChecked());
    QCOMPARE(f.Echiquier->Frames().Nombre(), 0);

    ClicDroit(static_cast<Square>(caseCliquee));
    QCOMPARE(FMenusOuverts, 1);
    QTEST(FCoches, "coches");
    // The press armed no drag the menu would leave behind.
    QCOMPARE(f.Echiquier->Position(), std::string(TChessGame::InitialPosition));
}

void TestEditeur::editingDisablesSavingUntilTheNextGame()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.mnuPopup->trigger();
    QVERIFY(f.mnuEnregistrer->isEnabled());

    // "Vide" on an empty square changes nothing but still counts as an edit.
    Editer(E4, ' ');
    QCOMPARE(f.Echiquier->Position(), std::string(TChessGame::InitialPosition));
    QVERIFY(!f.mnuEnregistrer->isEnabled());

    // Nothing is checked: a second white king is put on the board.
    Editer(E4, 'K');
    Editer(D7, ' ');
    std::string attendu = TChessGame::InitialPosition;
    // Squares count from 1 and the characters of the position from 0, hence the - 1.
    attendu[E4 - 1] = 'K';
    attendu[D7 - 1] = ' ';
    QCOMPARE(f.Echiquier->Position(), attendu);
    // The edits leave the side to move alone, whatever their number.
    QVERIFY(f.Echiquier->WhiteToMove());

    FBanc->NouvellePartieEntreHumains();
    QVERIFY(f.mnuEnregistrer->isEnabled());
    QCOMPARE(f.Echiquier->Position(), std::string(TChessGame::InitialPosition));
}

void TestEditeur::editorOpensNoMenuOnTheFrame()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.mnuPopup->trigger();
    // Ten pixels from the left edge lies on the frame, outside the squares. ClicDroit cannot be
    // used, since it aims at the middle of a square.
    QTest::mousePress(f.Echiquier, Qt::RightButton, {}, QPoint(10, 300));
    QTest::mouseRelease(f.Echiquier, Qt::RightButton, {}, QPoint(10, 300));
    QCOMPARE(FMenusOuverts, 0);
    // Saving still enabled shows that the click did not count as an edit.
    QVERIFY(f.mnuEnregistrer->isEnabled());
}

void TestEditeur::computerPlaysOnAfterAnEdit()
{
    // The edit stops the engine that was thinking for Black; Black still moves.
    TfrmMain& f = *FBanc->Fenetre;
    f.mnuPopup->trigger();
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    // Set after e2-e4, when Black is to move, so that the engine starts thinking before the edit
    // arrives.
    f.Echiquier->SetComputerPlaysBlack(true);
    Editer(A1, ' ');
    QCOMPARE(f.Echiquier->Piece(A1), ' ');
    // The wait keeps the event loop running and ends as soon as Black has moved, or fails after 30
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(f.Echiquier->WhiteToMove(), 30000);
    f.Echiquier->SetComputerPlaysBlack(false);
}

void TestEditeur::editKeepsEnPassantOnlyWhileItCanBeTaken_data()
{
    QTest::addColumn<int>("caseEditee");
    QTest::addColumn<char>("lettre");
    QTest::addColumn<int>("enPassant");
    QTest::newRow("unrelated square") << int(A8) << ' ' << int(E3);
    QTest::newRow("pawn taken away") << int(E4) << ' ' << int(None);
    QTest::newRow("pawn replaced by a knight") << int(E4) << 'N' << int(None);
    QTest::newRow("pawn of the other side") << int(E4) << 'p' << int(None);
    // Here d4xe3 stays legal, but as an ordinary capture of the knight; the en passant square
    // itself must still go.
    QTest::newRow("square passed over filled") << int(E3) << 'N' << int(None);
}

void TestEditeur::editKeepsEnPassantOnlyWhileItCanBeTaken()
{
    QFETCH(int, caseEditee);
    QFETCH(char, lettre);
    QFETCH(int, enPassant);
    TfrmMain& f = *FBanc->Fenetre;
    // Black's pawn on d4 could take en passant on e3.
    for (auto [from, to] : {std::pair {G1, F3}, {D7, D5}, {F3, G1}, {D5, D4}, {E2, E4}})
        QVERIFY(f.Echiquier->PlayMove(from, to));
    // The knight's trip g1-f3-g1 uses up White's turns while Black's pawn goes d7-d5-d4; e2-e4
    // then passes over e3.
    QCOMPARE(f.Echiquier->EnPassant(), E3);
    f.mnuPopup->trigger();
    Editer(static_cast<Square>(caseEditee), lettre);
    QCOMPARE(int(f.Echiquier->EnPassant()), enPassant);
    // Without its square the capture is refused instead of taking whatever stands on e4.
    QCOMPARE(f.Echiquier->IsLegalMove(D4, E3), enPassant == E3 || f.Echiquier->Piece(E3) != ' ');
}

void TestEditeur::pieceSetCommand_data()
{
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<int>("piece"); // 0: refused, the pieces stay as they were
    // 240 / 6 = 40 and 80 / 2 = 40: square cells, so the piece size becomes 40. In the next row
    // 100 / 2 = 50 does not match 40, and the picture is refused.
    QTest::newRow("6 x 2 cells of 40") << QSize(240, 80) << 40;
    QTest::newRow("wrong proportions") << QSize(240, 100) << 0;
}

void TestEditeur::pieceSetCommand()
{
    QFETCH(QSize, taille);
    QFETCH(int, piece);
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    QImage image(taille, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(5, 5, Qt::black);
    const QString fichier = banc.Dossier.filePath(QStringLiteral("jeu.bmp"));
    QVERIFY(image.save(fichier));
    const int avant = f.Echiquier->PieceSize();

    banc.Repondre = [&](QDialog& d) {
        auto& dialogue = dynamic_cast<QFileDialog&>(d);
        // A dialog with other settings is cancelled; the file name is then not stored and the
        // comparison after the command fails.
        if (dialogue.defaultSuffix() != QStringLiteral("bmp")
            || dialogue.nameFilters()
                != QStringList {
                    QStringLiteral("Images bitmap (*.bmp)"), QStringLiteral("Tous les fichiers (*.*)")})
            return int(QDialog::Rejected);
        dialogue.selectFile(fichier);
        return int(QDialog::Accepted);
    };
    f.mnuChoisirPieces->trigger();
    // Holds for both rows: the file name is stored even when the picture itself is refused.
    QCOMPARE(f.XMLConfig().XML().Options().Affichage().Pions(), fichier);
    QCOMPARE(f.Echiquier->PieceSize(), piece ? piece : avant);
    QCOMPARE(f.Echiquier->CustomPieceSet().isNull(), piece == 0);

    // A cancelled dialog changes nothing.
    banc.Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    // Emptied first, so that a name stored despite the cancel would show.
    f.XMLConfig().XML().Options().Affichage().SetPions(QString());
    f.mnuChoisirPieces->trigger();
    QCOMPARE(f.XMLConfig().XML().Options().Affichage().Pions(), QString());
}

QTEST_MAIN(TestEditeur)
#include "test_app_editeur.moc"
