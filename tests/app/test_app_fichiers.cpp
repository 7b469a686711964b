// Game files in the program: the games list, loading a game, the save command, and the
// start-up paths through them.
#include "ActeFonctions.h"
#include "Enregistrer.h"
#include "FenetreTest.h"
#include "JoueurSons.h"
#include "LblRelief.h"
#include "ListeCoups.h"
#include "ModeleParties.h"
#include "Nouveau.h"
#include "Ordinateur.h"
#include "Ouvrir.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {

// DORVALEX_PGN_DATA has to be defined by the build as a string literal, since it is joined to the
// file name at compile time.
const QString kTroisParties = QStringLiteral(DORVALEX_PGN_DATA "/trois-parties.pgn");
const QString kFichiersReels = QStringLiteral(DORVALEX_PGN_DATA "/fichiers-reels.pgn");

// Writes the bytes unchanged, without text mode, so line ends stay as the test gave them. The
// QFile closes on return, which flushes the content before the path is used.
QString Ecrire(const QTemporaryDir& dossier, const QString& nom, const QByteArray& octets)
{
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(octets);
    return chemin;
}

// Gives an empty array when the file cannot be opened, so that a test looking for a text in it
// fails instead of stopping here.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One game with these tags and moves.
QByteArray Partie(const QByteArray& balises, const QByteArray& coups)
{
    // The tags passed in must each end with their own line end; the one added after them makes the
    // blank line that separates tags from moves. With no tags, the blank line follows Event
    // directly.
    return "[Event \"Essai\"]\r\n" + balises + "\r\n" + coups + "\r\n";
}

// Answers the save command: the file dialog picks this file, every other dialog says OK.
std::function<int(QDialog&)> EnregistrerSous(const QString& fichier)
{
    // The path is captured by value because the function returned is called long after this one
    // has ended.
    return [fichier](QDialog& d) {
        if (auto* fichiers = qobject_cast<QFileDialog*>(&d))
            fichiers->selectFile(fichier);
        return int(QDialog::Accepted);
    };
}

} // namespace

// Takes game files through the whole program: listing them, replaying a game on the board, saving
// it, and starting up on a file. init() opens a fresh window on a bench that logs dialogs, errors,
// messages and sounds in place of a user. Each dialog the window opens is handed to
// FBanc->Repondre, which fills it in and returns its result, so a test sets Repondre before it
// triggers a command. Many tests skip the list and feed f.PGN directly, then call ChargerPartie
// with a game index and a piece-letter language. Saving tests read the file back and compare
// positions.
class TestFichiers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Games list.
    void firstUseOpensTheFileDialogLaterUsesDoNot();
    void listShowsTheGamesInFileOrder();
    void doubleClickIsOk();
    void enterLoadsThePickedGame();
    void columnsShowTheirTexts_data();
    void columnsShowTheirTexts();
    void failedReadEmptiesTheListAndOkWaits();
    void progressRedrawnOncePerPercent();
    // Loading.
    void loadingReplaysTheMoves_data();
    void loadingReplaysTheMoves();
    void loadingRestoresTheTags_data();
    void loadingRestoresTheTags();
    void languageOfTheListIsUsed();
    void failingMoveKeepsTheMovesBefore();
    void sameGameTwiceGivesTheSameBoard();
    void computerSideAskedAfterLoading();
    void setUpGameLoadsAndListSteps();
    // Saving.
    void saveReplacesOrAppends();
    void saveCancelledWritesNothing();
    void saveFailureLosesNothing();
    void setUpGameSavedAndReloaded();
    void annotatedGameShownSavedAndReadBack();
    // Start-up.
    void oneArgumentOpensTheListOnThatFile();
    void cancellingTheListAtStartUpLeadsToTheNewGameDialog();
    void newGameDialogOpenButtonLoadsAGame();

private:
    // Opens the list, reading the named file on first use; answers the list with reponse
    // after the list's own steps ran; records what the list looked like.
    void PreparerReponses(const QString& fichier, int reponse, int ligne = 0, int langue = 0);
    std::unique_ptr<TBanc> FBanc;
    // Rows the list held when it was last answered; -1 until a list has been shown.
    int FLignesVues = -1;
};

void TestFichiers::init()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig();
    FBanc->Ouvrir();
    FLignesVues = -1;
}

// Installs one answer for every dialog of the open command. An empty fichier cancels the file
// dialog; ligne is the row to pick and langue the index in the language box. The values are
// captured by copy, so the answer stays usable for several commands in a row.
void TestFichiers::PreparerReponses(const QString& fichier, int reponse, int ligne, int langue)
{
    FBanc->Repondre = [this, fichier, reponse, ligne, langue](QDialog& d) {
        if (auto* fichiers = qobject_cast<QFileDialog*>(&d)) {
            if (fichier.isEmpty())
                return int(QDialog::Rejected);
            fichiers->selectFile(fichier);
            return int(QDialog::Accepted);
        }
        if (auto* liste = qobject_cast<TfrmOuvrir*>(&d)) {
            // The list's timer opens the file dialog on first use.
            QElapsedTimer attente;
            attente.start();
            // Waiting runs the event loop, so the timer can fire here; the file dialog it opens
            // comes back into this same function, through the first branch. The limit of 5 seconds
            // stops a timer that never ends from hanging the test.
            while (liste->Tempo->isActive() && attente.elapsed() < 5000)
                QTest::qWait(5);
            FLignesVues = liste->NombreLignes();
            // A row outside the list is ignored and the list keeps its own selection.
            if (ligne >= 0 && ligne < liste->NombreLignes())
                liste->Tableau->selectRow(ligne);
            liste->Langue->setCurrentIndex(langue);
            return reponse;
        }
        // The question about the computer's side, asked after a load, is accepted with its default
        // choice.
        if (qobject_cast<TfrmOrdinateur*>(&d))
            return int(QDialog::Accepted);
        // Any other dialog, such as New game, is cancelled.
        return int(QDialog::Rejected);
    };
}

void TestFichiers::firstUseOpensTheFileDialogLaterUsesDoNot()
{
    TfrmMain& f = *FBanc->Fenetre;
    FBanc->NouvellePartieEntreHumains();
    // The empty name cancels the file dialog, which leaves the list without games: 0 rows.
    PreparerReponses(QString(), QDialog::Rejected);
    f.mnuOuvrir->trigger();
    QCOMPARE(FBanc->Dialogues, (QStringList {"dorvalex::TfrmOuvrir", "QFileDialog"}));
    QCOMPARE(FLignesVues, 0);
    // Cancelled once a game is on: the game stays, no New game dialog, no end.
    QVERIFY(!f.Partie->Demarrage());
    QVERIFY(f.isVisible() || !f.Partie->Demarrage());

    FBanc->Dialogues.clear();
    // The cancelled attempt does not count as the first use: opened again, the list still asks for
    // a file, and now gets one.
    PreparerReponses(kTroisParties, QDialog::Rejected);
    f.mnuOuvrir->trigger();
    QCOMPARE(FLignesVues, 3);
    FBanc->Dialogues.clear();
    f.mnuOuvrir->trigger();
    // The list of the file read before; the file dialog only on "Ouvrir un fichier".
    QCOMPARE(FBanc->Dialogues, QStringList {"dorvalex::TfrmOuvrir"});
    QCOMPARE(FLignesVues, 3);
}

void TestFichiers::listShowsTheGamesInFileOrder()
{
    TfrmOuvrir& liste = *FBanc->Fenetre->frmOuvrir;
    // Read straight through the list, without a dialog: LireFichier returns true on success and
    // fills the model.
    QVERIFY(liste.LireFichier(kTroisParties));
    QCOMPARE(liste.NombreLignes(), 3);
    const TModeleParties& modele = *liste.Modele;
    for (int i = 0; i < 3; ++i)
        QCOMPARE(modele.index(i, 0).data(TModeleParties::RoleIndex).toInt(), i);
    // The first game is selected as soon as the file is read, so OK works without a click.
    QCOMPARE(liste.IndexPartie(), 0);
    QCOMPARE(
        modele.index(0, TModeleParties::ColEvent).data().toString(), QStringLiteral("Championnat du club"));
    QCOMPARE(modele.index(0, TModeleParties::ColDate).data().toString(), QStringLiteral("06/11/2021"));
    QCOMPARE(modele.index(1, TModeleParties::ColDate).data().toString(), QStringLiteral("?\?/?\?/2023"));
    QCOMPARE(modele.index(0, TModeleParties::ColWhiteElo).data().toString(), QStringLiteral("1850"));
    // A missing Elo tag shows as an empty text.
    QCOMPARE(modele.index(1, TModeleParties::ColWhiteElo).data().toString(), QString());
    QCOMPARE(
        modele.headerData(TModeleParties::ColEvent, Qt::Horizontal).toString(), QStringLiteral("Evénement"));
    QCOMPARE(
        modele.headerData(TModeleParties::ColResult, Qt::Horizontal).toString(), QStringLiteral("Result"));
    // Hidden in the table only: the model still holds these columns, as the Elo checks above show.
    for (int c : {TModeleParties::ColRecId, TModeleParties::ColWhiteElo, TModeleParties::ColBlackElo,
             TModeleParties::ColECO})
        QVERIFY(liste.Tableau->isColumnHidden(c));
    QVERIFY(!liste.Tableau->isColumnHidden(TModeleParties::ColBlack));
    QVERIFY(!(modele.flags(modele.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(liste.Progression->isHidden());
}

void TestFichiers::doubleClickIsOk()
{
    TfrmOuvrir& liste = *FBanc->Fenetre->frmOuvrir;
    QVERIFY(liste.LireFichier(kTroisParties));
    liste.Tableau->selectRow(2);
    // The signal is emitted directly, so the test does not depend on where the row is drawn.
    emit liste.Tableau->doubleClicked(liste.Modele->index(2, 1));
    QCOMPARE(liste.result(), int(QDialog::Accepted));
    QCOMPARE(liste.IndexPartie(), 2);
}

void TestFichiers::enterLoadsThePickedGame()
{
    TfrmOuvrir& liste = *FBanc->Fenetre->frmOuvrir;
    PreparerReponses(kTroisParties, QDialog::Accepted);
    liste.show();
    // Keys go to the widget that has the focus, and only an active window has one.
    QVERIFY(QTest::qWaitForWindowActive(&liste));
    QTest::mouseClick(liste.BttnOuvrir, Qt::LeftButton);
    QCOMPARE(FBanc->Dialogues, QStringList {"QFileDialog"});
    QCOMPARE(liste.NombreLignes(), 3);
    // The arrows pick a game in the list, Enter loads it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Down moved the selection from row 0 to row 1. This also shows that the focus went from the
    // button to the list after the read; otherwise the keys would have reached the button.
    QCOMPARE(liste.result(), int(QDialog::Accepted));
    QCOMPARE(liste.IndexPartie(), 1);
    // With the focus left on "Ouvrir un fichier", Enter is still OK, not the file dialog.
    liste.setResult(QDialog::Rejected);
    liste.show();
    QVERIFY(QTest::qWaitForWindowActive(&liste));
    liste.BttnOuvrir->setFocus();
    QTest::keyClick(liste.BttnOuvrir, Qt::Key_Return);
    QCOMPARE(liste.result(), int(QDialog::Accepted));
    // Still the one file dialog of the first click.
    QCOMPARE(FBanc->Dialogues.size(), 1);
}

void TestFichiers::columnsShowTheirTexts_data()
{
    QTest::addColumn<QByteArray>("titre");
    QTest::addColumn<QByteArray>("joueur");
    // True when every visible text must be shown whole; false when the long ones may be cut.
    QTest::addColumn<bool>("tientEnEntier");
    QTest::newRow("long title that fits")
        << QByteArray("Championnat d'Europe des clubs, ronde 9") << QByteArray("Dubois") << true;
    // The title is 8 characters repeated 40 times, 320 in all, far wider than the table.
    QTest::newRow("texts longer than the table")
        << QByteArray("Tournoi ").repeated(40) << QByteArray("Dubois, Jean-Christophe Marie") << false;
}

void TestFichiers::columnsShowTheirTexts()
{
    QFETCH(QByteArray, titre);
    QFETCH(QByteArray, joueur);
    QFETCH(bool, tientEnEntier);
    TfrmOuvrir& liste = *FBanc->Fenetre->frmOuvrir;
    liste.show();
    // Column widths depend on the table's real width, which is settled only once the window is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    const QByteArray partie = "[Event \"" + titre + "\"]\r\n[Site \"Besançon\"]\r\n[Date \"2021.11.06\"]\r\n"
        + "[Round \"12\"]\r\n[White \"" + joueur + "\"]\r\n[Black \"" + joueur
        + "\"]\r\n[Result \"1/2-1/2\"]\r\n\r\n1. e4 e5 1/2-1/2\r\n";
    QVERIFY(liste.LireFichier(Ecrire(FBanc->Dossier, "longue.pgn", partie)));
    QTableView& t = *liste.Tableau;
    int total = 0;
    for (int c = 0; c < TModeleParties::NombreColonnes; ++c) {
        if (t.isColumnHidden(c))
            continue;
        total += t.columnWidth(c);
        // The width needed is the larger of the header's and the cells'. sizeHintForColumn is
        // protected in QTableView but public in its base class, hence the cast; being virtual, the
        // table's own version still runs.
        const int besoin = std::max(t.horizontalHeader()->sectionSizeHint(c),
            static_cast<const QAbstractItemView&>(t).sizeHintForColumn(c));
        // Date, round and result must stay readable even when the long texts are cut.
        const bool etroite
            = c == TModeleParties::ColDate || c == TModeleParties::ColRound || c == TModeleParties::ColResult;
        if (tientEnEntier || etroite)
            QVERIFY2(t.columnWidth(c) >= besoin,
                qPrintable(QStringLiteral("%1: %2 < %3").arg(c).arg(t.columnWidth(c)).arg(besoin)));
    }
    // The columns fill the table, no more.
    QCOMPARE(total, t.viewport()->width());
}

void TestFichiers::failedReadEmptiesTheListAndOkWaits()
{
    TfrmOuvrir& liste = *FBanc->Fenetre->frmOuvrir;
    // A good read first, so that there are rows for the failed one to empty.
    QVERIFY(liste.LireFichier(kTroisParties));
    QVERIFY(!liste.LireFichier(FBanc->Dossier.filePath("absent.pgn")));
    QCOMPARE(FBanc->Erreurs.size(), 1);
    QVERIFY(FBanc->Erreurs.first().contains(QStringLiteral("absent.pgn")));
    QCOMPARE(liste.NombreLignes(), 0);
    // The list reads into the main window's PGN object, so a failed read must empty that too, or
    // an old game could still be loaded.
    QCOMPARE(FBanc->Fenetre->PGN.NombreParties(), 0);
    // Cleared so that an accepted result could only come from the click below. With no game in the
    // list, OK leaves the dialog waiting.
    liste.setResult(QDialog::Rejected);
    liste.BttnOK->click();
    QCOMPARE(liste.result(), int(QDialog::Rejected));
    // An endless device is refused unread, with a reason: no read without end.
    QVERIFY(!liste.LireFichier(QStringLiteral("/dev/zero")));
    QCOMPARE(FBanc->Erreurs.size(), 2);
    QVERIFY2(FBanc->Erreurs.last().contains(QStringLiteral("ce n'est pas un fichier ordinaire")),
        qPrintable(FBanc->Erreurs.last()));
    QCOMPARE(liste.NombreLignes(), 0);
    // A file of one line reads without trouble.
    QVERIFY(liste.LireFichier(Ecrire(FBanc->Dossier, "une.pgn", "1. e4 e5 *")));
    QCOMPARE(liste.NombreLignes(), 1);
}

void TestFichiers::progressRedrawnOncePerPercent()
{
    QByteArray octets;
    // 2000 equal games make 20 games to each percent, far more steps than there should be redraws.
    for (int i = 0; i < 2000; ++i)
        octets += Partie("[White \"A\"]\r\n", "1. e4 e5 2. Nf3 *\r\n");
    TfrmOuvrir& liste = *FBanc->Fenetre->frmOuvrir;
    const int avant = liste.NombreRafraichissements();
    QVERIFY(liste.LireFichier(Ecrire(FBanc->Dossier, "gros.pgn", octets)));
    const int redessins = liste.NombreRafraichissements() - avant;
    // One redraw for each percent gives 100 at most; the lower bound leaves room for skipped
    // values but shows that the bar does move.
    QVERIFY2(redessins >= 50 && redessins <= 100, qPrintable(QString::number(redessins)));
    QCOMPARE(liste.NombreLignes(), 2000);
}

void TestFichiers::loadingReplaysTheMoves_data()
{
    QTest::addColumn<QByteArray>("coups");
    // A pair such as "e1=" has no letter and means that the square must be empty.
    QTest::addColumn<QString>("cases"); // square=letter pairs expected after the load
    QTest::newRow("castling both sides")
        << QByteArray("1. e4 e5 2. Nf3 Nc6 3. Bc4 d6 4. O-O Bg4 5. d3 Qd7 6. Nc3 O-O-O *")
        << "g1=K f1=R c8=k d8=r e1= h8=r";
    // A pawn that reaches the last rank without a letter becomes a queen: gxh8 puts Q on h8 and
    // gxh1 puts q on h1.
    QTest::newRow("promotion without letter, both colours")
        << QByteArray("1. h4 g5 2. hxg5 h5 3. g6 h4 4. g7 h3 5. gxh8 hxg2 6. Nf3 gxh1 *") << "h8=Q h1=q";
    QTest::newRow("knight promotion, both colours")
        << QByteArray("1. h4 g5 2. hxg5 h5 3. g6 h4 4. g7 h3 5. gxh8=N hxg2 6. Nf3 gxh1=N *") << "h8=N h1=n";
    // Both the b3 and the f3 knight can reach d4. Going from a8 to h1, b3 is met first, so b3
    // empties and f3 keeps its knight.
    QTest::newRow("two knights, no disambiguation: the nearer a8")
        << QByteArray("1. Nf3 a6 2. d3 a5 3. Nbd2 h6 4. Nb3 h5 5. Nd4 *") << "d4=N b3= f3=N";
}

void TestFichiers::loadingReplaysTheMoves()
{
    QFETCH(QByteArray, coups);
    QFETCH(QString, cases);
    TfrmMain& f = *FBanc->Fenetre;
    f.PGN.LireDonnees(Partie("[White \"A\"]\r\n", coups));
    FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    f.ChargerPartie(0, 0);
    QVERIFY2(FBanc->Erreurs.isEmpty(), qPrintable(FBanc->Erreurs.join(u'\n')));
    for (const QString& paire : cases.split(u' ')) {
        const Square sq = StrToSquare(paire.left(2).toStdString());
        const QString attendu = paire.mid(3);
        // An empty square is a space, which trimmed() turns into the empty text taken from "e1=":
        // mid(3) of a three-character pair is empty.
        QCOMPARE(QString(QChar::fromLatin1(f.Echiquier->Piece(sq))).trimmed(), attendu);
    }
    QVERIFY(!f.TemoinBlancs->isHidden() && !f.TemoinNoirs->isHidden());
    // The list has a line for the starting position before the moves, so more than one line means
    // that moves were added.
    QVERIFY(f.ListeCoups->count() > 1);
    QVERIFY(!f.Partie->Demarrage());
}

void TestFichiers::loadingRestoresTheTags_data()
{
    QTest::addColumn<QByteArray>("balises");
    QTest::addColumn<QStringList>("attendu"); // White, Black, hint label, date, White's, Black's clock
    // Without tags, the names fall back to the two colours, the date to question marks and the
    // clocks to zero.
    QTest::newRow("tags missing") << QByteArray()
                                  << QStringList {"Blancs", "Noirs", "Vous avez demandé 0 conseils.",
                                         "?\?/?\?/????", "00:00:00", "00:00:00"};
    // The date turns from 2005.03.04 to 04/03/2005, and a single hint takes the singular
    // "conseil".
    QTest::newRow("the program's own tags") << QByteArray(
        "[Date \"2005.03.04\"]\r\n[White \"Anne\"]\r\n[Black \"Bruno\"]\r\n[NbConseils \"1\"]\r\n"
        "[DureeBlancs \"00:10:00\"]\r\n[DureeNoirs \"00:12:00\"]\r\n")
                                            << QStringList {"Anne", "Bruno", "Vous avez demandé 1 conseil.",
                                                   "04/03/2005", "00:10:00", "00:12:00"};
    // One unreadable time resets both clocks: Black's 00:12:00 is valid, yet both labels show
    // 00:00:00. A count that is not a number becomes 0.
    QTest::newRow("unreadable times and count")
        << QByteArray("[NbConseils \"x\"]\r\n[DureeBlancs \"dix\"]\r\n[DureeNoirs \"00:12:00\"]\r\n")
        << QStringList {
               "Blancs", "Noirs", "Vous avez demandé 0 conseils.", "?\?/?\?/????", "00:00:00", "00:00:00"};
}

void TestFichiers::loadingRestoresTheTags()
{
    QFETCH(QByteArray, balises);
    QFETCH(QStringList, attendu);
    TfrmMain& f = *FBanc->Fenetre;
    f.PGN.LireDonnees(Partie(balises, "1. e4 e5 *"));
    // The bench supplies the time in milliseconds, so the test moves the clock by hand instead of
    // waiting.
    FBanc->Horloge = 5000;
    f.ChargerPartie(0, 0);
    const QStringList vu {f.NomBlancs->text(), f.NomNoirs->text(), f.LblConseil->text(), f.LblDepart->text(),
        f.LblDureeBlancs->text(), f.LblDureeNoirs->text()};
    QCOMPARE(vu, attendu);
    // White to move: White's clock goes on from its own value.
    const qint64 blancs = f.Partie->Horloge().TempsBlancs();
    // After 1. e4 e5 White is to move, so these two seconds go to White's clock.
    FBanc->Horloge += 2000;
    f.Partie->TopHorloge();
    QCOMPARE(f.Partie->Horloge().TempsBlancs(), blancs + 2000);
}

void TestFichiers::languageOfTheListIsUsed()
{
    TfrmMain& f = *FBanc->Fenetre;
    FBanc->NouvellePartieEntreHumains();
    // French letters: C is the knight and F the bishop. Read with the letters of language 0, these
    // moves would not mean the same pieces.
    const QString fichier = Ecrire(FBanc->Dossier, "fr.pgn", Partie("", "1. e4 e5 2. Cf3 Cc6 3. Fb5 a6 *"));
    // Row 0 and language index 1, the choice that makes Cf3 and Fb5 readable.
    PreparerReponses(fichier, QDialog::Accepted, 0, 1);
    f.mnuOuvrir->trigger();
    QVERIFY2(FBanc->Erreurs.isEmpty(), qPrintable(FBanc->Erreurs.join(u'\n')));
    QCOMPARE(f.Echiquier->Piece(B5), 'B');
    QCOMPARE(f.Echiquier->Piece(C6), 'n');
}

void TestFichiers::failingMoveKeepsTheMovesBefore()
{
    TfrmMain& f = *FBanc->Fenetre;
    // Sound is on, so the empty list of sounds below shows that the replay itself is silent, not
    // that the program was muted.
    f.ReglerMuet(false);
    // Nbd7 cannot be played because Black's own pawn still stands on d7. Replay stops there, and
    // 3. Bc4 is not tried.
    f.PGN.LireDonnees(Partie("", "1. e4 e5 2. Nf3 Nbd7 3. Bc4 Nc6 *"));
    FBanc->Sons.clear();
    f.ChargerPartie(0, 0);
    QCOMPARE(
        FBanc->Erreurs, QStringList {QStringLiteral("Une erreur est survenue pendant le chargement.\nNbd7")});
    QCOMPARE(f.Echiquier->Piece(F3), 'N');
    QCOMPARE(f.Echiquier->Piece(E5), 'p');
    QVERIFY(!f.Echiquier->WhiteToMove());
    QVERIFY(FBanc->Sons.isEmpty());
    // Unchecked means not muted: a load that breaks off must still put the user's sound setting
    // back.
    QVERIFY(!f.mnuSon->isChecked());
    QVERIFY(!f.Partie->Demarrage());
    // No question about the computer's side after a failed load.
    QVERIFY(FBanc->Dialogues.isEmpty());
    // The moves before stand as a game in progress, like any other: marks, list, take-back.
    QVERIFY(f.TemoinNoirs->isVisibleTo(&f) && f.TemoinNoirs->Marque());
    // The starting line and three half-moves: e4, e5, Nf3.
    QCOMPARE(f.ListeCoups->count(), 4);
    QVERIFY(f.mnuAnnulerCoup->isEnabled());
    QCOMPARE(f.NomBlancs->text(), QStringLiteral("Blancs"));

    // Nor does the failure cripple the games that follow.
    FBanc->NouvellePartieEntreHumains();
    f.ReglerMuet(false);
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    // The starting line and e2-e4; no line is left from the broken load.
    QCOMPARE(f.ListeCoups->count(), 2);
    QVERIFY(f.TemoinBlancs->isVisibleTo(&f) && f.TemoinNoirs->isVisibleTo(&f));
    QVERIFY(f.TemoinNoirs->Marque() && !f.TemoinBlancs->Marque());
    QVERIFY(f.mnuAnnulerCoup->isEnabled());
    // Exactly one sound, from the move just played: neither the load nor the new game added any.
    QCOMPARE(FBanc->Sons, QList<int> {TJoueurSons::Legal});
    QCOMPARE(f.NomBlancs->text(), QStringLiteral("Anne"));
    QCOMPARE(f.NomNoirs->text(), QStringLiteral("Bruno"));
}

void TestFichiers::sameGameTwiceGivesTheSameBoard()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.PGN.LireFichier(kTroisParties);
    f.ChargerPartie(0, 0);
    const std::string position = f.Echiquier->Position();
    const int lignes = f.ListeCoups->count();
    const QString resultat = f.Partie->Resultat();
    // The second load must start again from a clean board and list; otherwise the lines would add
    // up.
    f.ChargerPartie(0, 0);
    QCOMPARE(f.Echiquier->Position(), position);
    QCOMPARE(f.ListeCoups->count(), lignes);
    QCOMPARE(f.Partie->Resultat(), resultat);
    QCOMPARE(f.Partie->Resultat(), QStringLiteral("1-0"));
    // One message for each load, as both replays end in mate.
    QCOMPARE(FBanc->Messages.count(QStringLiteral("Echec et mat.")), 2);
}

void TestFichiers::computerSideAskedAfterLoading()
{
    TfrmMain& f = *FBanc->Fenetre;
    // Muted before the load, to check that the replay gives the setting back unchanged; the
    // checked menu item means muted.
    f.ReglerMuet(true);
    f.PGN.LireDonnees(Partie("", "1. e4 e5 *"));
    // Answers only the question about the computer's side; another dialog here would make the
    // reference cast throw.
    FBanc->Repondre = [](QDialog& d) {
        auto& ordinateur = dynamic_cast<TfrmOrdinateur&>(d);
        ordinateur.Noirs->setChecked(true);
        return int(QDialog::Accepted);
    };
    f.ChargerPartie(0, 0);
    QVERIFY(f.Echiquier->ComputerPlaysBlack());
    QVERIFY(!f.Echiquier->ComputerPlaysWhite());
    QVERIFY(f.mnuSon->isChecked());
    // Hands Black back to a human, so that the engine has no part in what follows.
    f.Echiquier->SetComputerPlaysBlack(false);
}

void TestFichiers::setUpGameLoadsAndListSteps()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.PGN.LireFichier(kFichiersReels);
    // The second game of the file, which starts from its own position with Black to move at move
    // 40.
    f.ChargerPartie(1, 0);
    QVERIFY2(FBanc->Erreurs.isEmpty(), qPrintable(FBanc->Erreurs.join(u'\n')));
    QCOMPARE(f.Echiquier->Piece(D7), 'k');
    QCOMPARE(f.NomBlancs->text(), QStringLiteral("Étude"));
    // Start line and seven half-moves; the first step back is the position before 43...Kd7.
    QCOMPARE(f.ListeCoups->count(), 8);
    // Takes back 43...Kd7: the king returns to d6 and Black is to move again.
    f.BttnPrecedentClick();
    QCOMPARE(f.Echiquier->Piece(D6), 'k');
    QVERIFY(!f.Echiquier->WhiteToMove());
    f.BttnDebutClick();
    // Black's rook on d1 and White's king on f3 belong to the game's own starting position, not to
    // the usual one.
    QCOMPARE(f.Echiquier->Piece(D1), 'r');
    QCOMPARE(f.Echiquier->Piece(F3), 'K');
}

void TestFichiers::saveReplacesOrAppends()
{
    TfrmMain& f = *FBanc->Fenetre;
    FBanc->NouvellePartieEntreHumains(QStringLiteral("Anne"), QStringLiteral("Bruno"));
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    const QString fichier = FBanc->Dossier.filePath("partie.pgn");
    // Both start at the value opposite to the one expected first or later, so a dialog that never
    // opened cannot pass both checks.
    bool existait = true;
    bool coche = false;
    QStringList vu;
    // Builds the answer for one save. ajouter and langue are copied because they end with this
    // call, while the inner function runs later; the records are captured by reference and live as
    // long as the test.
    auto repondre = [&](bool ajouter, int langue) {
        FBanc->Repondre = [&, ajouter, langue](QDialog& d) {
            if (auto* fichiers = qobject_cast<QFileDialog*>(&d)) {
                fichiers->selectFile(fichier);
                return int(QDialog::Accepted);
            }
            auto& enregistrer = dynamic_cast<TfrmEnregistrer&>(d);
            // Replace and append are offered only when the chosen file already exists.
            existait = enregistrer.ChkRemplacer->isEnabled() && enregistrer.ChkAjouter->isEnabled();
            coche = enregistrer.ChkRemplacer->isChecked();
            vu = QStringList {
                enregistrer.LblFichier->toolTip(), enregistrer.Round->text(), enregistrer.Event->text()};
            enregistrer.ChkAjouter->setChecked(ajouter);
            enregistrer.Langue->setCurrentIndex(langue);
            return int(QDialog::Accepted);
        };
    };
    // The full path is read from the label's tool tip. Round and Event are values the dialog
    // proposes by itself, the event being built from the date shown in the main window.
    const QStringList attendu {QDir::toNativeSeparators(fichier), QStringLiteral("1.0"),
        QStringLiteral("Partie du ") + f.LblDepart->text()};
    repondre(false, 1);
    f.mnuEnregistrer->trigger();
    // On the first save there is no file yet, so the choices are disabled and unchecked.
    QVERIFY(!existait && !coche);
    QCOMPARE(vu, attendu);
    QVERIFY(Lire(fichier).contains("[White \"Anne\"]"));
    QVERIFY(f.Echiquier->PlayMove(G8, F6));
    repondre(true, 0);
    f.mnuEnregistrer->trigger();
    // The file now exists: both choices are enabled, and replacing is the one checked when the
    // dialog opens.
    QVERIFY(existait && coche);
    // Appending keeps the first game, so the file holds two Event tags; the replacement further
    // down brings it back to one.
    QCOMPARE(Lire(fichier).count("[Event "), 2);
    QVERIFY(Lire(fichier).contains("1. e4 Nf6"));
    repondre(false, 3);
    f.mnuEnregistrer->trigger();
    QCOMPARE(Lire(fichier).count("[Event "), 1);
    // With language index 3 the knight is written S, so Nf6 becomes Sf6.
    QVERIFY(Lire(fichier).contains("1. e4 Sf6"));
    QVERIFY(FBanc->Erreurs.isEmpty());

    // Opened again, the game is the same.
    const std::string position = f.Echiquier->Position();
    // Emptied first, so that the game loaded below can only come from the file.
    f.PGN.ViderParties();
    f.PGN.LireFichier(fichier);
    FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    // The language must be the one used for saving, or Sf6 could not be read.
    f.ChargerPartie(0, 3);
    QCOMPARE(f.Echiquier->Position(), position);
    QCOMPARE(f.NomNoirs->text(), QStringLiteral("Bruno"));
}

void TestFichiers::saveCancelledWritesNothing()
{
    TfrmMain& f = *FBanc->Fenetre;
    FBanc->NouvellePartieEntreHumains();
    const QString fichier = FBanc->Dossier.filePath("partie.pgn");
    // Cancels once in the file dialog and once in the dialog that follows it; neither may leave a
    // file behind.
    for (const bool annulerFichier : {true, false}) {
        FBanc->Repondre = [&](QDialog& d) {
            if (auto* fichiers = qobject_cast<QFileDialog*>(&d)) {
                fichiers->selectFile(fichier);
                return int(annulerFichier ? QDialog::Rejected : QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        f.mnuEnregistrer->trigger();
        QVERIFY(!QFile::exists(fichier));
    }
}

void TestFichiers::saveFailureLosesNothing()
{
    TfrmMain& f = *FBanc->Fenetre;
    FBanc->NouvellePartieEntreHumains();
    QVERIFY(f.Echiquier->PlayMove(E2, E4));
    // A folder stands where the file should be: reported, the game stays as it was.
    const QString fichier = FBanc->Dossier.filePath("dossier.pgn");
    // Makes a folder with the name of a game file, so that opening it for writing fails whatever
    // the user's rights.
    QDir().mkpath(fichier);
    FBanc->Repondre = EnregistrerSous(fichier);
    f.mnuEnregistrer->trigger();
    QCOMPARE(FBanc->Erreurs.size(), 1);
    QVERIFY(FBanc->Erreurs.first().startsWith(QStringLiteral("Impossible d'écrire")));
    QCOMPARE(f.Echiquier->Piece(E4), 'P');
    // The starting line and e2-e4: the failed save removed no move.
    QCOMPARE(f.ListeCoups->count(), 2);
}

void TestFichiers::setUpGameSavedAndReloaded()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.PGN.LireFichier(kFichiersReels);
    f.ChargerPartie(1, 0);
    const std::string position = f.Echiquier->Position();
    const QString fichier = FBanc->Dossier.filePath("etude.pgn");
    FBanc->Repondre = EnregistrerSous(fichier);
    f.mnuEnregistrer->trigger();
    // The FEN written is the position the game started from, not the one on the board at the time
    // of saving. From Black's move 40 to 43...Kd7 there are seven half-moves, replayed again when
    // the file is loaded.
    QVERIFY(Lire(fichier).contains("[SetUp \"1\"]\r\n[FEN \"8/8/4k3/8/2R5/5K2/8/3r4 b - - 0 40\"]"));
    f.PGN.ViderParties();
    f.PGN.LireFichier(fichier);
    FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    f.ChargerPartie(0, 0);
    QVERIFY(FBanc->Erreurs.isEmpty());
    QCOMPARE(f.Echiquier->Position(), position);
}

void TestFichiers::annotatedGameShownSavedAndReadBack()
{
    TfrmMain& f = *FBanc->Fenetre;
    // Covers each kind of annotation: a comment before the first move, a comment holding a
    // command, a glyph number and a variation.
    f.PGN.LireDonnees(Partie("[Site \"Paris FRA\"]\r\n[WhiteElo \"2412\"]\r\n[Result \"*\"]\r\n",
        "{Début} 1. e4 {Meilleur coup [%clk 0:04:58]} e5 $1 2. Nf3 (2. f4 exf4) Nc6 *"));
    FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    f.ChargerPartie(0, 0);
    QVERIFY2(FBanc->Erreurs.isEmpty(), qPrintable(FBanc->Erreurs.join(u'\n')));

    // The glyph beside Black's first move, the variation under the move it replaces.
    QVERIFY2(f.ListeCoups->item(2)->text().endsWith(QStringLiteral("E7-E5 !")),
        qPrintable(f.ListeCoups->item(2)->text()));
    QVERIFY2(f.ListeCoups->item(3)->text().endsWith(QStringLiteral("\n    (2. f4 exf4)")),
        qPrintable(f.ListeCoups->item(3)->text()));
    // The comment of the move shown, without its command; none for a move without one.
    const QList<QPair<int, QString>> commentaires {{0, "Début"}, {1, "Meilleur coup"}, {4, ""}};
    // Row 0 is the starting position and row n the nth half-move, so row 1 is e4 and row 4 Nc6.
    // Ending on the last row also puts the board back at the end of the game, which the move
    // played below needs.
    for (const auto& [ligne, texte] : commentaires) {
        f.ListeCoups->setCurrentRow(ligne);
        f.AllerAuCoup();
        QCOMPARE(f.LblCommentaire->text(), texte);
        // The label is hidden, not just blank, when the move has no comment.
        QCOMPARE(f.LblCommentaire->isHidden(), texte.isEmpty());
    }

    // Saved: the file's tags, the program's counters, the annotations.
    const QString fichier = FBanc->Dossier.filePath("annotee.pgn");
    FBanc->Repondre = EnregistrerSous(fichier);
    f.mnuEnregistrer->trigger();
    QByteArray ecrit = Lire(fichier);
    QVERIFY2(ecrit.contains("[Event \"Essai\"]\r\n[Site \"Paris FRA\"]\r\n"), ecrit.constData());
    // Tags the program does not manage itself, such as WhiteElo, are kept, and its own counters
    // come after them.
    QVERIFY(ecrit.contains("[WhiteElo \"2412\"]\r\n[NbConseils \"0\"]\r\n"));
    QVERIFY(!ecrit.contains("EventDate"));
    // The clock command hidden on screen is still written to the file. After a comment or a
    // variation, Black's move gets its number again, as in "1... e5" and "2... Nc6".
    QVERIFY(ecrit.contains(
        "{Début} 1. e4 {Meilleur coup [%clk 0:04:58]} 1... e5 $1 2. Nf3 (2. f4 exf4) 2... Nc6  *"));

    // A move played on is written plainly; the loaded annotations stay, and read back.
    QVERIFY(f.Echiquier->PlayMove(F1, B5));
    f.mnuEnregistrer->trigger();
    ecrit = Lire(fichier);
    // The new move goes before the result mark, without any annotation.
    QVERIFY2(ecrit.contains("2... Nc6 3. Bb5 *"), ecrit.constData());
    f.PGN.ViderParties();
    f.PGN.LireFichier(fichier);
    FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    f.ChargerPartie(0, 0);
    QVERIFY(FBanc->Erreurs.isEmpty());
    QCOMPARE(f.Echiquier->Piece(B5), 'B');
    QVERIFY(f.ListeCoups->item(2)->text().endsWith(QStringLiteral(" !")));
    f.ListeCoups->setCurrentRow(1);
    f.AllerAuCoup();
    QCOMPARE(f.LblCommentaire->text(), QStringLiteral("Meilleur coup"));
}

void TestFichiers::oneArgumentOpensTheListOnThatFile()
{
    // Opens the program again, this time with the file as its argument; the reference to the
    // window is taken only afterwards.
    FBanc->Ouvrir({kTroisParties});
    TfrmMain& f = *FBanc->Fenetre;
    // The empty name would cancel a file dialog, so the three rows seen below can only come from
    // the argument. Row 1 picks the second game.
    PreparerReponses(QString(), QDialog::Accepted, 1);
    // Called directly instead of waiting for the start-up timer.
    f.TempoDemarrageTimer();
    // No New game dialog and no file dialog: the list read the file by itself.
    QCOMPARE(FBanc->Dialogues, (QStringList {"dorvalex::TfrmOuvrir", "dorvalex::TfrmOrdinateur"}));
    QCOMPARE(FLignesVues, 3);
    QVERIFY(!f.Partie->Demarrage());
    QCOMPARE(f.NomBlancs->text(), QStringLiteral("Dubois"));
    // The argument is used once: "Ouvrir un fichier" then lets the user pick another file.
    FBanc->Dialogues.clear();
    f.frmOuvrir->BttnOuvrir->click();
    QCOMPARE(FBanc->Dialogues, QStringList {"QFileDialog"});
    // The file dialog was cancelled, so the games already listed stay.
    QCOMPARE(f.frmOuvrir->NombreLignes(), 3);
}

void TestFichiers::cancellingTheListAtStartUpLeadsToTheNewGameDialog()
{
    // The file named cannot be read: cancelling the list leads to the New game dialog,
    // not back to the list for ever; cancelling that ends the program, no game being on.
    FBanc->Ouvrir({FBanc->Dossier.filePath("absent.pgn")});
    TfrmMain& f = *FBanc->Fenetre;
    // Shown first, so that the hidden window at the end means that the program closed it.
    f.show();
    PreparerReponses(QString(), QDialog::Rejected);
    f.TempoDemarrageTimer();
    // Each dialog comes once: the list is not offered again after its cancel.
    QCOMPARE(FBanc->Dialogues, (QStringList {"dorvalex::TfrmOuvrir", "dorvalex::TfrmNouveau"}));
    QCOMPARE(FBanc->Erreurs.size(), 1);
    QVERIFY(!f.isVisible());

    // Without an argument: New game, "Ouvrir un fichier", the list cancelled, the New game
    // dialog again; a game is then set up, and a later cancel ends nothing.
    FBanc->Ouvrir();
    // The second start has its own window; f belongs to the first one and is not used from here
    // on.
    TfrmMain& g = *FBanc->Fenetre;
    g.show();
    int nouveaux = 0;
    FBanc->Repondre = [&](QDialog& d) {
        // The first New game dialog answers as its "Ouvrir un fichier" button would, the second
        // accepts and sets up a game. The list in between is cancelled by the last return.
        if (qobject_cast<TfrmNouveau*>(&d))
            return ++nouveaux == 1 ? TfrmNouveau::ResultatOuvrir : int(QDialog::Accepted);
        return int(QDialog::Rejected);
    };
    g.TempoDemarrageTimer();
    QCOMPARE(nouveaux, 2);
    QVERIFY(!g.Partie->Demarrage());
    QVERIFY(g.isVisible());
    FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    // With a game on, cancelling New game or the list only closes that dialog, unlike the same
    // cancel at start-up.
    g.mnuNouveau->trigger();
    g.mnuOuvrir->trigger();
    QVERIFY(g.isVisible());
}

void TestFichiers::newGameDialogOpenButtonLoadsAGame()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.show();
    PreparerReponses(kTroisParties, QDialog::Accepted, 0);
    // A copy of the prepared answer. The wrapper below replaces Repondre, so calling Repondre from
    // inside it would call the wrapper itself without end.
    const auto liste = FBanc->Repondre;
    FBanc->Repondre = [&](QDialog& d) {
        if (qobject_cast<TfrmNouveau*>(&d))
            return TfrmNouveau::ResultatOuvrir;
        // The list, its file dialog and the question about the computer's side go on to the
        // prepared answer.
        return liste(d);
    };
    f.TempoDemarrageTimer();
    QVERIFY(!f.Partie->Demarrage());
    QCOMPARE(f.NomBlancs->text(), QStringLiteral("Lefèvre, Anaïs"));
    QVERIFY(f.LblDepart->text() == QStringLiteral("06/11/2021"));
    // A later New game cancelled keeps the loaded game and the program.
    FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    f.mnuNouveau->trigger();
    QVERIFY(f.isVisible());
    QCOMPARE(f.NomBlancs->text(), QStringLiteral("Lefèvre, Anaïs"));
}

QTEST_MAIN(TestFichiers)
#include "test_app_fichiers.moc"
