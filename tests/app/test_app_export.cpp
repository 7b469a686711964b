// Board picture export: colour as shown, black and white on the dialog's own board, the
// extension rule and failed writes.
#include "ExportPlateau.h"
#include "FenetreTest.h"
#include "Simple.h"

#include <QAction>
#include <QFileDialog>
#include <QImageReader>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace dorvalex;
using namespace dorvalex::test;

class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void colourExportIsTheBoardAsShown_data();
    void colourExportIsTheBoardAsShown();
    void extensionDecidesTheFormat_data();
    void extensionDecidesTheFormat();
    void blackAndWhiteExportHasWhiteAtTheBottom();
    void pictureIsWhatTheScreenShows();
    void failedWriteKeepsTheDialogAndLeavesNoFile();

private:
    // Answers the save dialog with that file (after checking its settings) and the black and
    // white dialog with a click on "Enregistrer".
    void RepondreAvec(const QString& fichier);

    std::unique_ptr<TBanc> FBanc;
    int FSimpleResultat = -1;
};

namespace {

// Pixels darker than mid-grey inside one square of a picture.
int PixelsSombres(const QImage& image, const QRect& carre)
{
    int n = 0;
    for (int y = carre.top(); y <= carre.bottom(); ++y)
        for (int x = carre.left(); x <= carre.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

// The largest difference, in grey levels, between the mean colours of the same 11 x 11 block
// of two pictures of one size.
int PlusGrandEcart(const QImage& a, const QImage& b)
{
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    int pire = 0;
    for (int by = 0; by + 11 <= ga.height(); by += 11)
        for (int bx = 0; bx + 11 <= ga.width(); bx += 11) {
            int somme = 0;
            for (int y = by; y < by + 11; ++y)
                for (int x = bx; x < bx + 11; ++x)
                    somme += qGray(ga.pixel(x, y)) - qGray(gb.pixel(x, y));
            pire = std::max(pire, std::abs(somme) / 121);
        }
    return pire;
}

// What the board shows on the screen, at one pixel per logical pixel.
QImage Ecran(TChessBrd& plateau)
{
    QImage image = plateau.grab().toImage();
    image.setDevicePixelRatio(1.0);
    return image.scaled(plateau.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void TestExport::init()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig();
    FBanc->Ouvrir();
    FBanc->NouvellePartieEntreHumains();
    FSimpleResultat = -1;
}

void TestExport::RepondreAvec(const QString& fichier)
{
    FBanc->Repondre = [this, fichier](QDialog& d) {
        if (auto* simple = qobject_cast<TfrmSimple*>(&d)) {
            simple->BttnEnregistrer->click();
            FSimpleResultat = simple->result();
            return FSimpleResultat;
        }
        auto& dialogue = dynamic_cast<QFileDialog&>(d);
        const QStringList filtres {QStringLiteral("Images PNG (*.png)"),
            QStringLiteral("Images JPEG (*.jpg)"), QStringLiteral("Images BMP (*.bmp)"),
            QStringLiteral("Tous les fichiers (*.*)")};
        if (dialogue.acceptMode() != QFileDialog::AcceptSave
            || dialogue.defaultSuffix() != QStringLiteral("png") || dialogue.nameFilters() != filtres
            || dialogue.testOption(QFileDialog::DontConfirmOverwrite))
            return int(QDialog::Rejected);
        dialogue.selectFile(fichier);
        return int(QDialog::Accepted);
    };
}

void TestExport::colourExportIsTheBoardAsShown_data()
{
    QTest::addColumn<bool>("retourne");
    QTest::newRow("white at the bottom") << false;
    QTest::newRow("turned round") << true;
}

void TestExport::colourExportIsTheBoardAsShown()
{
    QFETCH(bool, retourne);
    TfrmMain& f = *FBanc->Fenetre;
    f.OrienterPlateau(retourne);
    f.CacheLegalMove(G1, F3); // frames are part of the picture
    const QString fichier = FBanc->Dossier.filePath(QStringLiteral("plateau.png"));
    RepondreAvec(fichier);
    f.mnuEnregistrerPlateau->trigger();
    QVERIFY(FBanc->Erreurs.isEmpty());
    const QImage lue(fichier);
    QCOMPARE(lue.size(), QSize(572, 572));
    QCOMPARE(lue.convertToFormat(QImage::Format_RGB32),
        f.Echiquier->BoardPicture().convertToFormat(QImage::Format_RGB32));
}

void TestExport::extensionDecidesTheFormat_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("format"); // empty: refused
    QTest::newRow(".png") << "plateau.png" << QByteArray("png");
    QTest::newRow(".jpg") << "plateau.jpg" << QByteArray("jpeg");
    QTest::newRow(".bmp") << "plateau.bmp" << QByteArray("bmp");
    QTest::newRow("no extension: png") << "plateau" << QByteArray("png");
    QTest::newRow(".PNG") << "plateau.PNG" << QByteArray();
    QTest::newRow(".jpeg") << "plateau.jpeg" << QByteArray();
    QTest::newRow(".gif") << "plateau.gif" << QByteArray();
}

void TestExport::extensionDecidesTheFormat()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, format);
    TfrmMain& f = *FBanc->Fenetre;
    RepondreAvec(FBanc->Dossier.filePath(nom));
    f.mnuEnregistrerPlateau->trigger();
    // A name without extension gets the dialog's "png".
    const QString ecrit = FBanc->Dossier.filePath(nom.contains('.') ? nom : nom + QStringLiteral(".png"));
    if (format.isEmpty()) {
        QCOMPARE(FBanc->Erreurs, QStringList {QStringLiteral("Format de fichier inconnu.")});
        QVERIFY(!QFile::exists(ecrit));
    } else {
        QVERIFY(FBanc->Erreurs.isEmpty());
        QImageReader lecteur(ecrit);
        QCOMPARE(lecteur.format(), format);
        QCOMPARE(lecteur.size(), QSize(572, 572));
    }
    QCOMPARE(QDir(FBanc->Dossier.path()).entryList({QStringLiteral("plateau*")}, QDir::Files).size(),
        format.isEmpty() ? 0 : 1);
}

void TestExport::blackAndWhiteExportHasWhiteAtTheBottom()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.OrienterPlateau(true);
    f.CacheLegalMove(G1, F3);
    const QString fichier = FBanc->Dossier.filePath(QStringLiteral("simple.png"));
    RepondreAvec(fichier);
    f.mnuEnregistrerPlateauNB->trigger();
    QCOMPARE(FSimpleResultat, int(QDialog::Accepted));
    QVERIFY(FBanc->Erreurs.isEmpty());
    const QImage lue(fichier);
    QCOMPARE(lue.size(), QSize(342, 342));
    // Squares of 39 pixels inside a 15-pixel frame: Black's rook on a8 at the top left,
    // White's on a1 at the bottom left; no frame around g1 or f3.
    const int sombreA8 = PixelsSombres(lue, QRect(15 + 4, 15 + 4, 31, 31));
    const int sombreA1 = PixelsSombres(lue, QRect(15 + 4, 15 + 7 * 39 + 4, 31, 31));
    QVERIFY2(sombreA8 > 2 * sombreA1, qPrintable(QStringLiteral("%1 %2").arg(sombreA8).arg(sombreA1)));
    QCOMPARE(QColor(lue.pixel(15 + 6 * 39 + 1, 15 + 7 * 39 + 1)), QColor(192, 192, 192)); // g1, dark
    QCOMPARE(QColor(lue.pixel(15 + 1, 15 + 1)), QColor(Qt::white)); // a8, light
}

// Whatever the screen's pixel ratio (this program also runs with QT_SCALE_FACTOR=2), the
// exported picture has its usual size and shows the board as the screen does: frame,
// coordinates, both square colours, pieces.
void TestExport::pictureIsWhatTheScreenShows()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.AppliquerCoordonnees(true);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QImage couleurs = f.Echiquier->BoardPicture();
    QCOMPARE(couleurs.size(), QSize(572, 572));
    QVERIFY2(PlusGrandEcart(couleurs, Ecran(*f.Echiquier)) < 24,
        qPrintable(QString::number(PlusGrandEcart(couleurs, Ecran(*f.Echiquier)))));

    int ecart = -1;
    FBanc->Repondre = [&ecart](QDialog& d) {
        auto& simple = dynamic_cast<TfrmSimple&>(d);
        simple.show();
        if (QTest::qWaitForWindowExposed(&simple)) {
            const QImage image = simple.Echiquier->BoardPicture();
            ecart = image.size() == QSize(342, 342) ? PlusGrandEcart(image, Ecran(*simple.Echiquier)) : 1000;
        }
        return int(QDialog::Rejected);
    };
    f.mnuEnregistrerPlateauNB->trigger();
    QVERIFY2(ecart >= 0 && ecart < 24, qPrintable(QString::number(ecart)));
}

void TestExport::failedWriteKeepsTheDialogAndLeavesNoFile()
{
    TfrmMain& f = *FBanc->Fenetre;
    const QString fichier = FBanc->Dossier.filePath(QStringLiteral("absent/plateau.png"));
    RepondreAvec(fichier);
    f.mnuEnregistrerPlateauNB->trigger();
    QCOMPARE(FSimpleResultat, int(QDialog::Rejected)); // still open
    QCOMPARE(FBanc->Erreurs.size(), 1);
    QVERIFY(FBanc->Erreurs.constFirst().startsWith(QStringLiteral("Impossible d'enregistrer l'image")));
    QVERIFY(!QFile::exists(fichier));

    // An existing file keeps its content when the new picture cannot be encoded.
    const QString existant = FBanc->Dossier.filePath(QStringLiteral("garde.png"));
    QFile ancien(existant);
    QVERIFY(ancien.open(QIODevice::WriteOnly) && ancien.write("ancien") == 6);
    ancien.close();
    QVERIFY(!EnregistrerImage(QImage(), existant).isEmpty());
    QFile relu(existant);
    QVERIFY(relu.open(QIODevice::ReadOnly));
    QCOMPARE(relu.readAll(), QByteArray("ancien"));
    QCOMPARE(QDir(FBanc->Dossier.path()).entryList({QStringLiteral("garde*")}, QDir::Files).size(), 1);

    // A full disk (a file-size limit of nothing, the signal it raises ignored): a French
    // message, and the existing file whole.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    rlimit limite {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit gardee = limite;
    limite.rlim_cur = 0;
    const auto signalGarde = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const QString message = EnregistrerImage(image, existant);
    setrlimit(RLIMIT_FSIZE, &gardee);
    std::signal(SIGXFSZ, signalGarde);
    QVERIFY2(message.startsWith(QStringLiteral("Impossible d'enregistrer l'image")), qPrintable(message));
    QFile intact(existant);
    QVERIFY(intact.open(QIODevice::ReadOnly));
    QCOMPARE(intact.readAll(), QByteArray("ancien"));
}

QTEST_MAIN(TestExport)
#include "test_app_export.moc"
