#pragma once

#include "XmlTypes.h"

#include <QDomDocument>
#include <QString>

namespace dorvalex {

// The settings document "config.xml". It is read once at start-up and saved at the end of the
// run when something in it changed. The file is always left usable:
// - a missing file gives a complete document of default values;
// - a malformed or unreadable file is kept aside as "<name>.bak" and the defaults are used;
// - saving writes a temporary file and renames it over the old one.
class TXMLConfig
{
public:
    TXMLConfig();
    TXMLConfig(const TXMLConfig&) = delete;
    TXMLConfig& operator=(const TXMLConfig&) = delete;

    // Loads the document from fileName and completes it with the defaults of every missing
    // element. Returns an empty string, or a French message for the user when the file could
    // not be used as it was.
    QString Ouvrir(const QString& fileName);

    // Saves the document to its file if it changed since it was opened or saved. Returns an
    // empty string, or a French message for the user when the file could not be written.
    QString Enregistrer();

    TXMLXMLType XML();
    bool Modifie() const { return FModifie; }
    void MarquerModifie() { FModifie = true; }
    const QString& NomFichier() const { return FNomFichier; }

    // The file form: XML declaration, then one element per line indented with TABs.
    QByteArray Texte() const;

private:
    void NouveauDocument();
    QString MettreDeCote(const QString& raison);

    QDomDocument FDom;
    QString FNomFichier;
    bool FModifie = false;
    // Set when an unusable file could not be moved aside: it is then never overwritten.
    bool FEcritureInterdite = false;
};

} // namespace dorvalex
