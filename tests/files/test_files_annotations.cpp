// Games as other programs write them: comments, glyphs, variations, set-up positions, games
// without moves or without an Event tag; and what translating and saving keep of them.
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "ErreurFichier.h"
#include "Langue.h"
#include "PartieTest.h"
#include "Pgn.h"

#include <QtTest>

using namespace dorvalex;

namespace {

const QString kFormesReelles = QStringLiteral(DORVALEX_PGN_DATA "/formes-reelles.pgn");

// A line as text, its moves in English: "[before] move $n {after} (variation) ... {end}".
QString Decrire(const TLigneCoups& ligne)
{
    QStringList mots;
    for (const TNoeudCoup& noeud : ligne.Coups) {
        for (const QString& c : noeud.CommentairesAvant)
            mots << u'[' + c + u']';
        mots << NotationLue(noeud, LangueAnglais());
        for (const int nag : noeud.Nags)
            mots << u'$' + QString::number(nag);
        for (const QString& c : noeud.CommentairesApres)
            mots << u'{' + c + u'}';
        for (const TLigneCoups& variante : noeud.Variantes)
            mots << u'(' + Decrire(variante) + u')';
    }
    for (const QString& c : ligne.CommentairesFin)
        mots << QStringLiteral("{fin ") + c + u'}';
    return mots.join(u' ');
}

// Everything a read game holds once parsed in a language: tags, moves with annotations, result.
QString Decrire(TPGN& pgn, int index, int langue)
{
    pgn.AnalyserCoups(index, langue);
    const TPartie& partie = pgn.Partie(index);
    return partie.Headers.Lignes().join(u'|') + u'#' + Decrire(partie.Ligne()) + u'#' + partie.ResultatLu();
}

// Reads, replays and writes every game of a text in another language, as the converter does.
QByteArray Traduire(const QByteArray& texte, int de, int vers)
{
    TPGN pgn;
    pgn.LireDonnees(texte);
    QStringList lignes;
    for (int i = 0; i < pgn.NombreParties(); ++i) {
        TChessGame plateau;
        PreparerDepart(plateau, pgn.Partie(i).Headers);
        AnalyserEtRejouer(plateau, pgn, i, de);
        if (i > 0)
            lignes << QString();
        lignes << LignesPartieLue(plateau, TPartieLue::Depuis(pgn.Partie(i)), LangueSelonIndex(vers));
    }
    return OctetsDesLignes(lignes);
}

QByteArray LireFixture()
{
    QFile fichier(kFormesReelles);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

} // namespace

class TestAnnotations : public QObject
{
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
    void variantesTropProfondes();
    void formesReelles();
    void roquePourLeCampAuTrait_data();
    void roquePourLeCampAuTrait();
    void allerRetour_data();
    void allerRetour();
    void partieChargeeEnregistree();
    void balisesNombreuses();
};

void TestAnnotations::lecture_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("resultat");

    QTest::newRow("commentaires avant et après, NAG, variation, commande")
        << "{Début} 1. e4 {Meilleur coup} e5 $1 2. Nf3 (2. f4 exf4) Nc6 {[%clk 0:04:58]} *"
        << "[Début] e4 {Meilleur coup} e5 $1 Nf3 (f4 exf4) Nc6 {[%clk 0:04:58]}"
        << "*";
    QTest::newRow("suffixes lus comme NAG, échecs gardés")
        << "1. e4! e5? 2. Qh5!! Nc6?? 3. Bc4!? Nf6?! 4. Qxf7# 1-0"
        << "e4 $1 e5 $2 Qh5 $3 Nc6 $4 Bc4 $5 Nf6 $6 Qxf7# " + QString() << "1-0";
    QTest::newRow("variations imbriquées, commentaire après une variation")
        << "1. e4 e5 (1... c5 2. Nf3 (2. c3 {Alapine}) 2... d6 3. d4) {retour} 2. Nf3 *"
        << "e4 e5 (c5 Nf3 (c3 {Alapine}) d6 d4) [retour] Nf3"
        << "*";
    QTest::newRow("commentaire sur plusieurs lignes, ; et %")
        << "1. e4 {sur\r\ndeux lignes} e5 ; reste de la ligne {\r\n% Qh5 ignoré\r\n2. Nf3 1/2-1/2"
        << "e4 {sur\ndeux lignes} e5 {reste de la ligne {} Nf3"
        << "1/2-1/2";
    QTest::newRow("position sans coup, commentaire seul") << "{Trouvez le mat.} *"
                                                          << "{fin Trouvez le mat.}"
                                                          << "*";
    QTest::newRow("variation fermée par la fin du texte") << "1. d4 (1. e4 e5"
                                                          << "d4 (e4 e5)"
                                                          << "";
}

void TestAnnotations::lecture()
{
    QFETCH(QString, texte);
    QFETCH(QString, ligne);
    TPGN pgn;
    pgn.AjouterPartie().SetTexteCoups(texte);
    pgn.AnalyserCoups(0, 0);
    QCOMPARE(Decrire(pgn.Partie(0).Ligne()), ligne.trimmed());
    QTEST(pgn.Partie(0).ResultatLu(), "resultat");
}

void TestAnnotations::variantesTropProfondes()
{
    // Nesting is bounded: a hostile file gets a message, not a stack overflow.
    TPGN pgn;
    pgn.AjouterPartie().SetTexteCoups(QStringLiteral("1. e4 ") + QStringLiteral("(e4 ").repeated(100000));
    QVERIFY_THROWS_EXCEPTION(TErreurFichier, pgn.AnalyserCoups(0, 0));
    pgn.Partie(0).SetTexteCoups(
        QStringLiteral("1. e4 ") + QStringLiteral("(e4 ").repeated(kProfondeurVariantesMax) + u'*');
    pgn.AnalyserCoups(0, 0);
    QCOMPARE(pgn.Partie(0).NombreCoups(), 1);
}

// Each shape of the fixture lists, loads and converts; the board ends where the game ends.
void TestAnnotations::formesReelles()
{
    TPGN pgn;
    pgn.LireFichier(kFormesReelles);
    QCOMPARE(pgn.NombreParties(), 8);
    const QStringList evenements {"Mat en 2", "Sans horloges", "Sans coup", "Variantes imbriquées", "Annotée",
        "Roque des Noirs au trait", "", ""};
    // The square of the last move and what stands there after the replay.
    const QList<QPair<Square, char>> fins {
        {E8, 'R'}, {D7, 'k'}, {G1, 'K'}, {C6, 'n'}, {G1, 'K'}, {D2, 'r'}, {B4, 'P'}, {B3, 'P'}};
    for (int i = 0; i < pgn.NombreParties(); ++i) {
        QCOMPARE(pgn.Partie(i).Headers.Event(), evenements.at(i));
        TChessGame plateau;
        PreparerDepart(plateau, pgn.Partie(i).Headers);
        AnalyserEtRejouer(plateau, pgn, i, 0);
        QCOMPARE(plateau.Piece(fins.at(i).first), fins.at(i).second);
    }
    QCOMPARE(pgn.Partie(6).Headers.ECO(), QStringLiteral("A00"));

    // Converted into French, every game is there with its tags and annotations.
    const QByteArray francais = Traduire(LireFixture(), 0, 1);
    TPGN traduit;
    traduit.LireDonnees(francais);
    QCOMPARE(traduit.NombreParties(), 8);
    QVERIFY(francais.contains("[FEN \"r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1\"]"));
    QVERIFY(francais.contains("[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]"));
    QVERIFY(francais.contains("{Les Blancs matent en un coup.} *"));
    QVERIFY(francais.contains("[Site \"Paris FRA\"]"));
    QVERIFY(!francais.contains("Dorvalex"));
    QVERIFY(!francais.contains("NbConseils"));
    QVERIFY(francais.contains("2. Cf3 (2. f4 exf4 $6) 2... Cc6"));
}

void TestAnnotations::roquePourLeCampAuTrait_data()
{
    QTest::addColumn<QString>("coups");
    QTest::addColumn<QString>("attendu"); // pieces on squares after the replay

    QTest::newRow("grand roque noir puis petit roque blanc") << "20... O-O-O 21. O-O Rd2 *"
                                                             << "c8k d2r g1K f1R";
    QTest::newRow("coup du roi puis petit roque blanc") << "20... Kd7 21. O-O *"
                                                        << "d7k g1K f1R";
}

void TestAnnotations::roquePourLeCampAuTrait()
{
    QFETCH(QString, coups);
    QFETCH(QString, attendu);
    const QByteArray texte = "[FEN \"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 20\"]\n\n" + coups.toUtf8() + "\n";
    // Read with the parse, and by the replay of parsed moves.
    for (const bool ensemble : {true, false}) {
        TPGN pgn;
        pgn.LireDonnees(texte);
        TChessGame plateau;
        PreparerDepart(plateau, pgn.Partie(0).Headers);
        if (ensemble) {
            AnalyserEtRejouer(plateau, pgn, 0, 0);
        } else {
            pgn.AnalyserCoups(0, 0);
            RejouerPartie(plateau, pgn.Partie(0));
        }
        for (const QString& casePiece : attendu.split(u' '))
            QCOMPARE(plateau.Piece(StrToSquare(casePiece.left(2).toStdString())), casePiece.at(2).toLatin1());
    }
}

void TestAnnotations::allerRetour_data()
{
    QTest::addColumn<int>("langue");
    QTest::newRow("anglais, français, anglais") << 1;
    QTest::newRow("anglais, allemand, anglais") << 3;
    QTest::newRow("anglais, espagnol, anglais") << 2;
}

void TestAnnotations::allerRetour()
{
    // The translated file reads as the source does (tags, moves, comments, glyphs,
    // variations, result); back in English it reads the same again.
    QFETCH(int, langue);
    const QByteArray source = LireFixture();
    const QByteArray traduit = Traduire(source, 0, langue);
    const QByteArray retour = Traduire(traduit, langue, 0);
    TPGN a;
    TPGN b;
    TPGN c;
    a.LireDonnees(source);
    b.LireDonnees(traduit);
    c.LireDonnees(retour);
    QCOMPARE(b.NombreParties(), a.NombreParties());
    QCOMPARE(c.NombreParties(), a.NombreParties());
    for (int i = 0; i < a.NombreParties(); ++i) {
        // The set-up positions come back in six fields: compare them as positions.
        QString attendu = Decrire(a, i, 0);
        attendu.replace(QStringLiteral("w - - 1 0"), QStringLiteral("w - - 1 1"))
            .replace(QStringLiteral("P3/4K3 w - -#"), QStringLiteral("P3/4K3 w - - 0 1#"));
        QCOMPARE(Decrire(b, i, langue), attendu);
        QCOMPARE(Decrire(c, i, 0), attendu);
    }
    QCOMPARE(Traduire(retour, 0, langue), traduit);
}

void TestAnnotations::partieChargeeEnregistree()
{
    TPGN pgn;
    pgn.LireFichier(kFormesReelles);
    TChessGame plateau;
    PreparerDepart(plateau, pgn.Partie(4).Headers);
    AnalyserEtRejouer(plateau, pgn, 4, 0);
    TPartieLue lue = TPartieLue::Depuis(pgn.Partie(4));
    TInfosEnregistrement infos;
    infos.Titre = QStringLiteral("Annotée");
    infos.Manche = QStringLiteral("3");
    infos.DateDepart = QStringLiteral("06/05/2024");
    infos.NomBlancs = QStringLiteral("Blanc, Jean");
    infos.NomNoirs = QStringLiteral("Noir, Paul");
    infos.Resultat = QStringLiteral("1-0");
    infos.NbConseils = 2;

    // The whole game: its tags (Site kept, the program's counters added), its annotations.
    const QStringList tout = LignesEnregistrement(plateau, infos, LangueAnglais(), &lue);
    QCOMPARE(tout.mid(0, 13),
        QStringList({"[Event \"Annotée\"]", "[Site \"Paris FRA\"]", "[Date \"2024.05.06\"]", "[Round \"3\"]",
            "[White \"Blanc, Jean\"]", "[Black \"Noir, Paul\"]", "[Result \"1-0\"]", "[WhiteElo \"2412\"]",
            "[TimeControl \"300+2\"]", "[Annotator \"Moi\"]", "[NbConseils \"2\"]",
            "[DureeBlancs \"00:00:00\"]", "[DureeNoirs \"00:00:00\"]"}));
    QCOMPARE(tout.last(),
        QStringLiteral(
            "{Une partie\nsur deux lignes.} 1. e4 {Meilleur coup} 1... e5 $1 2. Nf3 (2. f4 exf4 $6) 2... "
            "Nc6 {[%clk 0:04:58]} {fin de ligne} 3. Bb5 $5 a6 $6 4. Ba4 Nf6 $3 5. O-O $4 1-0"));

    // Taken back to Black's third move and played on differently: the annotations of the
    // moves still the game's stay, the new moves are plain.
    QVERIFY(plateau.GoToMove(3, false));
    QVERIFY(test::Jouer(plateau, QStringLiteral("a7a5")));
    lue.DemiCoupsGardes = 5;
    infos.Resultat = QStringLiteral("*");
    QCOMPARE(LignesEnregistrement(plateau, infos, LangueAnglais(), &lue).last(),
        QStringLiteral(
            "{Une partie\nsur deux lignes.} 1. e4 {Meilleur coup} 1... e5 $1 2. Nf3 (2. f4 exf4 $6) 2... "
            "Nc6 {[%clk 0:04:58]} {fin de ligne} 3. Bb5 $5 a5  *"));
}

void TestAnnotations::balisesNombreuses()
{
    // Many tags stay in order, replace and remove by name, whatever their number.
    THeaders balises;
    for (int i = 0; i < 600; ++i)
        balises.SetHeader(QStringLiteral("Balise%1").arg(i), QString::number(i));
    for (int i = 0; i < 600; i += 2)
        balises.SetHeader(QStringLiteral("BALISE%1").arg(i), QString());
    balises.SetHeader(QStringLiteral("balise1"), QStringLiteral("un"));
    QCOMPARE(balises.Count(), 300);
    QCOMPARE(balises.Nom(0), QStringLiteral("BALISE1"));
    QCOMPARE(balises.NomEcrit(0), QStringLiteral("Balise1"));
    QCOMPARE(balises.Valeur(0), QStringLiteral("un"));
    QCOMPARE(balises.Valeur(299), QStringLiteral("599"));
    QCOMPARE(balises.GetHeader(QStringLiteral("balise599")), QStringLiteral("599"));
    QCOMPARE(balises.GetHeader(QStringLiteral("balise598")), QString());

    // A game holds a bounded number of tags; those past the bound are ignored.
    QByteArray texte;
    for (int i = 0; i < THeaders::kBalisesMax + 50; ++i)
        texte += "[Nombreuses" + QByteArray::number(i) + " \"" + QByteArray::number(i) + "\"]\n";
    TPGN pgn;
    pgn.LireDonnees(texte + "\n1. e4 *\n");
    QCOMPARE(pgn.Partie(0).Headers.Count(), THeaders::kBalisesMax);
    QCOMPARE(pgn.Partie(0).Headers.GetHeader(QStringLiteral("Nombreuses0")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestAnnotations)
#include "test_files_annotations.moc"
