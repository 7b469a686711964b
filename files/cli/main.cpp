// dorvalex-pgn: lists the games of a PGN file, or converts them from one notation
// language to another through the program's own reader and writer.
#include "Commandes.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    return dorvalex::ExecuterCommande(QCoreApplication::arguments().mid(1), stdout, stderr);
}
