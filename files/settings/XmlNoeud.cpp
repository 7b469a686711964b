/*
 * Reads and writes the children of a settings element by name, turning their text into Booleans or
 * integers and back. Reads and writes alike go through Enfant, which adds an absent child, so even
 * a const read can alter the document and mark it as modified. The typed writers pass their value
 * as text to EcrireTexte, where an unchanged value is left alone.
 */
#include "XmlNoeud.h"

#include "XmlConfig.h"

#include <QDomDocument>
#include <QDomText>

namespace dorvalex {

QString TexteBooleen(bool valeur)
{
    return valeur ? QStringLiteral("True") : QStringLiteral("False");
}

bool LireTexteBooleen(const QString& texte, bool* ok)
{
    const QString t = texte.trimmed();
    *ok = true;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Other text must be a whole number: "1" and "-2" give true, "0" gives false, and "oui" clears
    // ok.
    const int nombre = t.toInt(ok);
    return *ok && nombre != 0;
}

TXMLNoeud::TXMLNoeud(TXMLConfig* document, const QDomElement& element)
    : FDocument(document)
    , FElement(element)
{ }

QDomElement TXMLNoeud::Enfant(const QString& nom, const QString& textIfCreated) const
{
    QDomElement enfant = FElement.firstChildElement(nom);
    if (!enfant.isNull())
        return enfant;
    QDomDocument dom = FElement.ownerDocument();
    enfant = dom.createElement(nom);
    if (!textIfCreated.isEmpty())
        enfant.appendChild(dom.createTextNode(textIfCreated));
    QDomElement parent = FElement; // a handle: the document itself changes
    parent.appendChild(enfant);
    FDocument->MarquerModifie();
    return enfant;
}

QString TXMLNoeud::LireTexte(const QString& nom, const QString& defaut) const
{
    // Looked up before Enfant, which would create the element. An element that exists but is empty
    // gives an empty string here, not defaut.
    const bool existait = !FElement.firstChildElement(nom).isNull();
    const QString texte = Enfant(nom, defaut).text();
    return existait ? texte : defaut;
}

bool TXMLNoeud::LireBooleen(const QString& nom, bool defaut) const
{
    bool ok = false;
    const bool valeur = LireTexteBooleen(Enfant(nom, TexteBooleen(defaut)).text(), &ok);
    return ok ? valeur : defaut;
}

int TXMLNoeud::LireEntier(const QString& nom, int defaut) const
{
    bool ok = false;
    const int valeur = Enfant(nom, QString::number(defaut)).text().trimmed().toInt(&ok);
    return ok ? valeur : defaut;
}

void TXMLNoeud::EcrireTexte(const QString& nom, const QString& valeur) const
{
    QDomElement enfant = Enfant(nom);
    // Compare with the single text node the element holds after a write.
    const QDomNode premier = enfant.firstChild();
    // Text split over several nodes, or mixed with a comment, does not count as written even if it
    // reads the same, so it is replaced by one node.
    const bool dejaEcrit = (valeur.isEmpty() && premier.isNull())
        || (premier.isText() && premier.nextSibling().isNull() && premier.toText().data() == valeur);
    if (dejaEcrit)
        return;
    while (enfant.hasChildNodes())
        enfant.removeChild(enfant.firstChild());
    if (!valeur.isEmpty())
        enfant.appendChild(enfant.ownerDocument().createTextNode(valeur));
    FDocument->MarquerModifie();
}

void TXMLNoeud::EcrireBooleen(const QString& nom, bool valeur) const
{
    EcrireTexte(nom, TexteBooleen(valeur));
}

void TXMLNoeud::EcrireEntier(const QString& nom, int valeur) const
{
    EcrireTexte(nom, QString::number(valeur));
}

} // namespace dorvalex
