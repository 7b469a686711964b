// Program entry: the application, its French texts and look, and the main window.
#include "Apparence.h"
#include "Main.h"
#include "OpeningBook.h"
#include "OptionsConsole.h"
#include "TableEcoInstallee.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    if (const std::optional<int> code = dorvalex::ExecuterOptionConsole(argc, argv))
        return *code;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvalex"));
    // Ties the windows to the menu entry (its icon and name) on the desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.dorvalex.Dorvalex"));
    dorvalex::ChargerTraductions(application);
    dorvalex::AppliquerApparence(application);

    dorvalex::TEnvironnement environnement;
    environnement.Parametres = QApplication::arguments().mid(1);
    environnement.LivreInstalle = QFile::decodeName(dorvalex::engine::InstalledBookPath().c_str());
    environnement.TableOuvertures = dorvalex::CheminTableEcoInstallee();

    dorvalex::TfrmMain fenetre(environnement);
    fenetre.MontrerFenetre();
    return QApplication::exec();
}
