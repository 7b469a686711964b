#pragma once

#include <QDomElement>
#include <QString>

namespace dorvalex {

class TXMLConfig;

// Handle on one element of the settings document that has children. Child elements are found
// by name; a missing one is created at the end of its parent when first accessed. Leaves are
// element text: "True"/"False" for Booleans, a decimal number for integers.
//
// A leaf that is empty or does not hold a value of its type reads as the given default.
// Writing a leaf marks the document as changed only when its text really changes.
class TXMLNoeud
{
public:
    TXMLNoeud(TXMLConfig* document, const QDomElement& element);

    QDomElement Element() const { return FElement; }

protected:
    // The child element of that name, created (holding textIfCreated) when missing.
    QDomElement Enfant(const QString& nom, const QString& textIfCreated = QString()) const;
    TXMLConfig* Document() const { return FDocument; }

    QString LireTexte(const QString& nom, const QString& defaut) const;
    bool LireBooleen(const QString& nom, bool defaut) const;
    int LireEntier(const QString& nom, int defaut) const;

    void EcrireTexte(const QString& nom, const QString& valeur) const;
    void EcrireBooleen(const QString& nom, bool valeur) const;
    void EcrireEntier(const QString& nom, int valeur) const;

private:
    TXMLConfig* FDocument;
    QDomElement FElement;
};

// The text forms of leaf values.
QString TexteBooleen(bool valeur);
// "True"/"False" in any case, or an integer (0 is false); anything else gives no value.
bool LireTexteBooleen(const QString& texte, bool* ok);

} // namespace dorvalex
