/*
 * Keeps the list of chess engines the player can pick, as a Qt list model backed by the XML
 * settings. Loading merges two sources, the engines found on disk and those stored in the
 * settings, into FMoteurs, which the model functions then serve to views. Later edits change only
 * FMoteurs; they reach the settings when Enregistrer is called. Once an engine has started,
 * EnvoyerValeurs passes its stored option values on to its client.
 */
#include "ListeMoteurs.h"

#include "ClientUci.h"
#include "XmlConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

namespace dorvalex {

namespace {

// These names are the stored format: Moteurs holds Moteur elements, each with Nom, Chemin, Integre
// and Valeurs, and Valeurs holds Option elements named by their "nom" attribute. Changing one
// makes lists already saved unreadable.
const QString kMoteurs = QStringLiteral("Moteurs");
const QString kMoteur = QStringLiteral("Moteur");
const QString kNom = QStringLiteral("Nom");
const QString kChemin = QStringLiteral("Chemin");
const QString kIntegre = QStringLiteral("Integre");
const QString kValeurs = QStringLiteral("Valeurs");
const QString kOption = QStringLiteral("Option");
const QString kNomOption = QStringLiteral("nom");

// The file test matters because a folder can carry the execute permission too.
QString Executable(const QString& chemin)
{
    const QFileInfo fichier(chemin);
    return fichier.isFile() && fichier.isExecutable() ? fichier.absoluteFilePath() : QString();
}

// A missing child gives a null element, whose text is empty, so an absent field reads as an empty
// string.
QString TexteEnfant(const QDomElement& parent, const QString& nom)
{
    return parent.firstChildElement(nom).text();
}

void AjouterEnfant(QDomDocument& document, QDomElement& parent, const QString& nom, const QString& texte)
{
    QDomElement enfant = document.createElement(nom);
    enfant.appendChild(document.createTextNode(texte));
    parent.appendChild(enfant);
}

// Option values are kept untrimmed, unlike the other fields. An option without a name is skipped,
// and of two with the same name the later one wins.
TMoteurConnu LireMoteur(const QDomElement& element)
{
    TMoteurConnu moteur;
    moteur.Nom = TexteEnfant(element, kNom).trimmed();
    moteur.Chemin = TexteEnfant(element, kChemin).trimmed();
    moteur.Integre = TexteEnfant(element, kIntegre).trimmed();
    const QDomElement valeurs = element.firstChildElement(kValeurs);
    for (QDomElement option = valeurs.firstChildElement(kOption); !option.isNull();
         option = option.nextSiblingElement(kOption)) {
        const QString nom = option.attribute(kNomOption);
        if (!nom.isEmpty())
            moteur.Valeurs.insert(nom, option.text());
    }
    return moteur;
}

// The children come in a fixed order and the map is walked by sorted key, so equal engines give
// equal XML. Enregistrer relies on this to see that nothing changed.
QDomElement ElementMoteur(QDomDocument& document, const TMoteurConnu& moteur)
{
    QDomElement element = document.createElement(kMoteur);
    AjouterEnfant(document, element, kNom, moteur.Nom);
    AjouterEnfant(document, element, kChemin, moteur.Chemin);
    AjouterEnfant(document, element, kIntegre, moteur.Integre);
    QDomElement valeurs = document.createElement(kValeurs);
    for (auto valeur = moteur.Valeurs.cbegin(); valeur != moteur.Valeurs.cend(); ++valeur) {
        QDomElement option = document.createElement(kOption);
        option.setAttribute(kNomOption, valeur.key());
        option.appendChild(document.createTextNode(valeur.value()));
        valeurs.appendChild(option);
    }
    element.appendChild(valeurs);
    return element;
}

// Comparing two QDomElement objects only tells whether they are the same node; their text is what
// allows a comparison by content.
QString TexteElement(const QDomElement& element)
{
    QString texte;
    QTextStream flux(&texte);
    element.save(flux, 0);
    return texte;
}

} // namespace

QString TListeMoteurs::CheminMoteurDorvalex()
{
    const QString nom = QStringLiteral("dorvalex-uci");
    const QString dossierProgramme = QCoreApplication::applicationDirPath();
    QStringList candidats;
    if (!dossierProgramme.isEmpty()) {
        candidats << QDir(dossierProgramme).filePath(nom)
                  // The build tree: app/dorvalex beside engine/uci/dorvalex-uci.
                  << QDir(dossierProgramme).filePath(QStringLiteral("../engine/uci/") + nom);
    }
#ifdef DORVALEX_BIN_DIR
    // Tried last, so an engine beside the running program or in its build tree wins over an
    // installed one.
    candidats << QDir(QStringLiteral(DORVALEX_BIN_DIR)).filePath(nom);
#endif
    // The first usable candidate wins. cleanPath folds the step upwards:
    // "/b/app/../engine/uci/dorvalex-uci" becomes "/b/engine/uci/dorvalex-uci".
    for (const QString& candidat : candidats) {
        const QString trouve = Executable(candidat);
        if (!trouve.isEmpty())
            return QDir::cleanPath(trouve);
    }
    return {};
}

QString TListeMoteurs::CheminStockfish()
{
    const QString nom = QStringLiteral("stockfish");
    QString trouve = QStandardPaths::findExecutable(nom);
    // Given a list of folders, findExecutable searches those alone, so this second call covers a
    // PATH without the games folders.
    if (trouve.isEmpty())
        trouve = QStandardPaths::findExecutable(
            nom, {QStringLiteral("/usr/games"), QStringLiteral("/usr/local/games")});
    return trouve;
}

// The order here is the order of the first rows of the list, and the identifiers are what Charger
// matches stored entries on.
QList<TMoteurConnu> TListeMoteurs::MoteursIntegres()
{
    QList<TMoteurConnu> moteurs;
    if (const QString chemin = CheminMoteurDorvalex(); !chemin.isEmpty())
        moteurs << TMoteurConnu {QStringLiteral("Dorvalex"), chemin, QLatin1String(IdDorvalex), {}};
    if (const QString chemin = CheminStockfish(); !chemin.isEmpty())
        moteurs << TMoteurConnu {QStringLiteral("Stockfish"), chemin, QLatin1String(IdStockfish), {}};
    return moteurs;
}

void TListeMoteurs::Charger(TXMLConfig& config)
{
    Charger(config, MoteursIntegres());
}

void TListeMoteurs::Charger(TXMLConfig& config, const QList<TMoteurConnu>& integres)
{
    QList<TMoteurConnu> stockes;
    // With nothing stored yet this element is null, the loop does not run, and the list holds just
    // the engines found.
    const QDomElement liste = config.XML().Options().Element().firstChildElement(kMoteurs);
    for (QDomElement element = liste.firstChildElement(kMoteur); !element.isNull();
         element = element.nextSiblingElement(kMoteur)) {
        TMoteurConnu moteur = LireMoteur(element);
        if (!moteur.Chemin.isEmpty())
            stockes << moteur;
    }

    QList<TMoteurConnu> moteurs;
    for (TMoteurConnu integre : integres) {
        // The match is on the identifier, not on name or path, so option values survive when the
        // program moves. Name and path come from the engine just found.
        const auto stocke = std::find_if(stockes.cbegin(), stockes.cend(),
            [&integre](const TMoteurConnu& m) { return m.Integre == integre.Integre; });
        if (stocke != stockes.cend())
            integre.Valeurs = stocke->Valeurs;
        moteurs << integre;
    }
    // Added engines follow in their stored order, without a check that their program still exists.
    for (const TMoteurConnu& stocke : std::as_const(stockes)) {
        if (!stocke.EstIntegre())
            moteurs << stocke;
    }
    // The new list is built in full beforehand, so views see a single reset and no half-merged
    // state. Indexes taken before it are no longer valid.
    beginResetModel();
    FMoteurs = moteurs;
    endResetModel();
}

void TListeMoteurs::Enregistrer(TXMLConfig& config) const
{
    // QDomElement is a handle on shared data, so edits made through it change the settings tree
    // itself. The new list must be created by the document that owns that tree.
    QDomElement options = config.XML().Options().Element();
    QDomDocument document = options.ownerDocument();
    QDomElement liste = document.createElement(kMoteurs);
    for (const TMoteurConnu& moteur : FMoteurs)
        liste.appendChild(ElementMoteur(document, moteur));
    const QDomElement ancienne = options.firstChildElement(kMoteurs);
    // Returning here leaves the settings unmarked when the list is the same as the stored one.
    if (!ancienne.isNull() && TexteElement(ancienne) == TexteElement(liste))
        return;
    if (ancienne.isNull())
        options.appendChild(liste);
    else
        options.replaceChild(liste, ancienne);
    config.MarquerModifie();
}

int TListeMoteurs::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(FMoteurs.size());
}

QVariant TListeMoteurs::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FMoteurs.size())
        return {};
    const TMoteurConnu& moteur = FMoteurs.at(index.row());
    if (role == Qt::DisplayRole)
        return moteur.Nom;
    if (role == Qt::ToolTipRole)
        return moteur.Chemin;
    return {};
}

// Names are compared without regard to case: adding "stockfish" when "Stockfish" exists gives
// "stockfish (2)", then "stockfish (3)". A blank name falls back to the program's file name.
// Integre stays empty, which makes the new row removable.
int TListeMoteurs::Ajouter(const QString& nom, const QString& chemin)
{
    const auto pris = [this](const QString& candidat) {
        return std::any_of(FMoteurs.cbegin(), FMoteurs.cend(),
            [&candidat](const TMoteurConnu& m) { return m.Nom.compare(candidat, Qt::CaseInsensitive) == 0; });
    };
    const QString base = nom.trimmed().isEmpty() ? QFileInfo(chemin).fileName() : nom.trimmed();
    QString libre = base;
    for (int numero = 2; pris(libre); ++numero)
        libre = QStringLiteral("%1 (%2)").arg(base).arg(numero);
    const int ligne = int(FMoteurs.size());
    // Views must be told before the list changes and again after it, with the row the engine will
    // take.
    beginInsertRows({}, ligne, ligne);
    FMoteurs << TMoteurConnu {libre, chemin, {}, {}};
    endInsertRows();
    return ligne;
}

bool TListeMoteurs::Supprimer(int ligne)
{
    // The bounds are tested first, since at() must not be called with a row out of range.
    if (ligne < 0 || ligne >= FMoteurs.size() || FMoteurs.at(ligne).EstIntegre())
        return false;
    beginRemoveRows({}, ligne, ligne);
    FMoteurs.removeAt(ligne);
    endRemoveRows();
    return true;
}

// No dataChanged is emitted because data() shows only the name and the path. A row out of range is
// ignored.
void TListeMoteurs::SetValeur(int ligne, const QString& option, const QString& valeur)
{
    if (ligne >= 0 && ligne < FMoteurs.size())
        FMoteurs[ligne].Valeurs.insert(option, valeur);
}

void TListeMoteurs::EffacerValeurs(int ligne)
{
    if (ligne >= 0 && ligne < FMoteurs.size())
        FMoteurs[ligne].Valeurs.clear();
}

// Names are matched without regard to case and sent in the engine's own spelling: a stored "hash"
// of 64 goes out as "Hash" if declared so. Buttons are skipped because they hold no value, and
// sending one would trigger its action. Before the engine has declared its options, nothing is
// sent.
void EnvoyerValeurs(const TMoteurConnu& moteur, TClientUci& client)
{
    for (auto valeur = moteur.Valeurs.cbegin(); valeur != moteur.Valeurs.cend(); ++valeur) {
        const TOptionUci* option = TrouverOption(client.Options(), valeur.key());
        if (option && option->Type != TOptionUci::TType::Button)
            client.DefinirOption(option->Nom, valeur.value());
    }
}

} // namespace dorvalex
