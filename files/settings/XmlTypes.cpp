/*
 * Gives the settings tree a typed face: a leaf's getter passes the element name and its default to
 * the readers of TXMLNoeud, and its setter passes the same name and the new value to the writers.
 * Container methods such as Options and Affichage return small handles by value, and what is set
 * through a handle lands in the shared document. Since a read creates what it does not find,
 * Completer can fill a partial document just by calling the getters. A name must be spelt alike in
 * a getter and its setter, or the written value would not be read back.
 */
#include "XmlTypes.h"

#include "ReglagesDefaut.h"

namespace dorvalex {

using reglages::Defaut;

// --- Panneaux -------------------------------------------------------------------------------------

bool TXMLPanneauxType::PanPiecesCapturees() const
{
    // One default, Defaut::PanneauReplie, serves all five panels, so changing it affects each
    // panel that has no stored value yet.
    return LireBooleen("PanPiecesCapturees", Defaut::PanneauReplie);
}
void TXMLPanneauxType::SetPanPiecesCapturees(bool value) const
{
    // A stored "1" reads as true, and setting true then rewrites it as "True", which counts as a
    // change; a stored "True" stays untouched.
    EcrireBooleen("PanPiecesCapturees", value);
}
bool TXMLPanneauxType::PanHorloge() const
{
    return LireBooleen("PanHorloge", Defaut::PanneauReplie);
}
void TXMLPanneauxType::SetPanHorloge(bool value) const
{
    EcrireBooleen("PanHorloge", value);
}
bool TXMLPanneauxType::PanHistorique() const
{
    return LireBooleen("PanHistorique", Defaut::PanneauReplie);
}
void TXMLPanneauxType::SetPanHistorique(bool value) const
{
    EcrireBooleen("PanHistorique", value);
}
bool TXMLPanneauxType::PanConseils() const
{
    return LireBooleen("PanConseils", Defaut::PanneauReplie);
}
void TXMLPanneauxType::SetPanConseils(bool value) const
{
    EcrireBooleen("PanConseils", value);
}
bool TXMLPanneauxType::PanAide() const
{
    return LireBooleen("PanAide", Defaut::PanneauReplie);
}
void TXMLPanneauxType::SetPanAide(bool value) const
{
    EcrireBooleen("PanAide", value);
}

// --- Fenetre --------------------------------------------------------------------------------------

int TXMLFenetreType::Gauche() const
{
    // Position and size share the single default Defaut::Fenetre. Text that is not an integer,
    // such as "12px", also gives this default, but stays in the document until a setter replaces
    // it.
    return LireEntier("Gauche", Defaut::Fenetre);
}
void TXMLFenetreType::SetGauche(int value) const
{
    EcrireEntier("Gauche", value);
}
int TXMLFenetreType::Haut() const
{
    return LireEntier("Haut", Defaut::Fenetre);
}
void TXMLFenetreType::SetHaut(int value) const
{
    EcrireEntier("Haut", value);
}
int TXMLFenetreType::Largeur() const
{
    return LireEntier("Largeur", Defaut::Fenetre);
}
void TXMLFenetreType::SetLargeur(int value) const
{
    EcrireEntier("Largeur", value);
}
int TXMLFenetreType::Hauteur() const
{
    return LireEntier("Hauteur", Defaut::Fenetre);
}
void TXMLFenetreType::SetHauteur(int value) const
{
    EcrireEntier("Hauteur", value);
}
bool TXMLFenetreType::Agrandie() const
{
    return LireBooleen("Agrandie", Defaut::FenetreAgrandie);
}
void TXMLFenetreType::SetAgrandie(bool value) const
{
    EcrireBooleen("Agrandie", value);
}

// --- Affichage ------------------------------------------------------------------------------------

bool TXMLAffichageType::InverserPlateau() const
{
    return LireBooleen("InverserPlateau", Defaut::InverserPlateau);
}
void TXMLAffichageType::SetInverserPlateau(bool value) const
{
    EcrireBooleen("InverserPlateau", value);
}
bool TXMLAffichageType::Coordonnees() const
{
    return LireBooleen("Coordonnees", Defaut::Coordonnees);
}
void TXMLAffichageType::SetCoordonnees(bool value) const
{
    EcrireBooleen("Coordonnees", value);
}
bool TXMLAffichageType::Bordures() const
{
    return LireBooleen("Bordures", Defaut::Bordures);
}
void TXMLAffichageType::SetBordures(bool value) const
{
    EcrireBooleen("Bordures", value);
}
bool TXMLAffichageType::DernierCoup() const
{
    return LireBooleen("DernierCoup", Defaut::DernierCoup);
}
void TXMLAffichageType::SetDernierCoup(bool value) const
{
    EcrireBooleen("DernierCoup", value);
}
QString TXMLAffichageType::Pions() const
{
    // The text defaults are char strings, decoded as UTF-8 so that accented letters come through.
    return LireTexte("Pions", QString::fromUtf8(Defaut::Pions));
}
void TXMLAffichageType::SetPions(const QString& value) const
{
    EcrireTexte("Pions", value);
}
TXMLPanneauxType TXMLAffichageType::Panneaux() const
{
    // Enfant adds an empty Panneaux element when there is none, so that the handle has an element
    // to work on. The handle also takes the document pointer, because its own writes must mark the
    // document as modified.
    return {Document(), Enfant("Panneaux")};
}
int TXMLAffichageType::NotationHistorique() const
{
    return LireEntier("NotationHistorique", Defaut::NotationHistorique);
}
void TXMLAffichageType::SetNotationHistorique(int value) const
{
    EcrireEntier("NotationHistorique", value);
}
bool TXMLAffichageType::RetournerPourLesNoirs() const
{
    return LireBooleen("RetournerPourLesNoirs", Defaut::RetournerPourLesNoirs);
}
void TXMLAffichageType::SetRetournerPourLesNoirs(bool value) const
{
    EcrireBooleen("RetournerPourLesNoirs", value);
}
bool TXMLAffichageType::Analyse() const
{
    return LireBooleen("Analyse", Defaut::Analyse);
}
void TXMLAffichageType::SetAnalyse(bool value) const
{
    EcrireBooleen("Analyse", value);
}
bool TXMLAffichageType::BarreEvaluation() const
{
    return LireBooleen("BarreEvaluation", Defaut::BarreEvaluation);
}
void TXMLAffichageType::SetBarreEvaluation(bool value) const
{
    EcrireBooleen("BarreEvaluation", value);
}
QString TXMLAffichageType::MoteurAnalyse() const
{
    // An element that exists but is empty comes back empty, so a stored choice of the built-in
    // engine is not replaced by the default.
    return LireTexte("MoteurAnalyse", QString::fromUtf8(Defaut::MoteurAnalyse));
}
void TXMLAffichageType::SetMoteurAnalyse(const QString& value) const
{
    EcrireTexte("MoteurAnalyse", value);
}
TXMLFenetreType TXMLAffichageType::Fenetre() const
{
    return {Document(), Enfant("Fenetre")};
}

// --- Joueurs --------------------------------------------------------------------------------------

TXMLJoueurType::TXMLJoueurType(
    TXMLConfig* document, const QDomElement& element, const char* nomDefaut, bool ordinateurDefaut)
    : TXMLNoeud(document, element)
    , FNomDefaut(nomDefaut)
    , FOrdinateurDefaut(ordinateurDefaut)
{ }

QString TXMLJoueurType::Nom() const
{
    // FNomDefaut is a bare pointer that is decoded on each call, so the string given to the
    // constructor must outlive this object.
    return LireTexte("Nom", QString::fromUtf8(FNomDefaut));
}
void TXMLJoueurType::SetNom(const QString& value) const
{
    EcrireTexte("Nom", value);
}
bool TXMLJoueurType::Ordinateur() const
{
    return LireBooleen("Ordinateur", FOrdinateurDefaut);
}
void TXMLJoueurType::SetOrdinateur(bool value) const
{
    EcrireBooleen("Ordinateur", value);
}

TXMLBlancsType::TXMLBlancsType(TXMLConfig* document, const QDomElement& element)
    : TXMLJoueurType(document, element, Defaut::NomBlancs, Defaut::OrdinateurBlancs)
{ }

TXMLNoirsType::TXMLNoirsType(TXMLConfig* document, const QDomElement& element)
    : TXMLJoueurType(document, element, Defaut::NomNoirs, Defaut::OrdinateurNoirs)
{ }

// --- Jeu ------------------------------------------------------------------------------------------

TXMLBlancsType TXMLJeuType::Blancs() const
{
    // Blancs and Noirs hold children with the same names, Nom and Ordinateur; the separate parents
    // keep the two players apart.
    return {Document(), Enfant("Blancs")};
}
TXMLNoirsType TXMLJeuType::Noirs() const
{
    return {Document(), Enfant("Noirs")};
}
int TXMLJeuType::Vitesse() const
{
    // Integers are returned as stored, with no range check: a file holding -5 gives -5, so a
    // caller that needs limits has to apply them.
    return LireEntier("Vitesse", Defaut::Vitesse);
}
void TXMLJeuType::SetVitesse(int value) const
{
    EcrireEntier("Vitesse", value);
}
int TXMLJeuType::Niveau() const
{
    return LireEntier("Niveau", Defaut::Niveau);
}
void TXMLJeuType::SetNiveau(int value) const
{
    EcrireEntier("Niveau", value);
}
int TXMLJeuType::TempsMaitre() const
{
    return LireEntier("TempsMaitre", Defaut::TempsMaitre);
}
void TXMLJeuType::SetTempsMaitre(int value) const
{
    EcrireEntier("TempsMaitre", value);
}
bool TXMLJeuType::Muet() const
{
    return LireBooleen("Muet", Defaut::Muet);
}
void TXMLJeuType::SetMuet(bool value) const
{
    EcrireBooleen("Muet", value);
}
int TXMLJeuType::Notation() const
{
    return LireEntier("Notation", Defaut::Notation);
}
void TXMLJeuType::SetNotation(int value) const
{
    EcrireEntier("Notation", value);
}
bool TXMLJeuType::LivreOuvertures() const
{
    return LireBooleen("LivreOuvertures", Defaut::LivreOuvertures);
}
void TXMLJeuType::SetLivreOuvertures(bool value) const
{
    EcrireBooleen("LivreOuvertures", value);
}
QString TXMLJeuType::FichierLivre() const
{
    return LireTexte("FichierLivre", QString::fromUtf8(Defaut::FichierLivre));
}
void TXMLJeuType::SetFichierLivre(const QString& value) const
{
    EcrireTexte("FichierLivre", value);
}
QString TXMLJeuType::CadenceBlancs() const
{
    // Both sides start from the same Defaut::Cadence but are stored apart. The text is not parsed
    // here, so a malformed time control reaches the caller as it stands.
    return LireTexte("CadenceBlancs", QString::fromUtf8(Defaut::Cadence));
}
void TXMLJeuType::SetCadenceBlancs(const QString& value) const
{
    EcrireTexte("CadenceBlancs", value);
}
QString TXMLJeuType::CadenceNoirs() const
{
    return LireTexte("CadenceNoirs", QString::fromUtf8(Defaut::Cadence));
}
void TXMLJeuType::SetCadenceNoirs(const QString& value) const
{
    EcrireTexte("CadenceNoirs", value);
}
QString TXMLJeuType::Moteur() const
{
    return LireTexte("Moteur", QString::fromUtf8(Defaut::Moteur));
}
void TXMLJeuType::SetMoteur(const QString& value) const
{
    EcrireTexte("Moteur", value);
}
int TXMLJeuType::EloMoteur() const
{
    return LireEntier("EloMoteur", Defaut::EloMoteur);
}
void TXMLJeuType::SetEloMoteur(int value) const
{
    EcrireEntier("EloMoteur", value);
}
int TXMLJeuType::NiveauMoteur() const
{
    // EloMoteur and NiveauMoteur are independent leaves: setting one leaves the other in place.
    return LireEntier("NiveauMoteur", Defaut::NiveauMoteur);
}
void TXMLJeuType::SetNiveauMoteur(int value) const
{
    EcrireEntier("NiveauMoteur", value);
}

// --- Options and root -----------------------------------------------------------------------------

TXMLAffichageType TXMLOptionsType::Affichage() const
{
    return {Document(), Enfant("Affichage")};
}
TXMLJeuType TXMLOptionsType::Jeu() const
{
    return {Document(), Enfant("Jeu")};
}

TXMLOptionsType TXMLXMLType::Options() const
{
    // The handle has to be on the XML document element, since Options is looked up among direct
    // children only; another element would gain a new, empty Options.
    return {Document(), Enfant("Options")};
}

// The values returned are dropped; the reads are made for their side effect. Values already
// present are kept, so a second run changes nothing. A leaf added to the classes above needs its
// call here too, or it would be absent from the file until something first read it.
void TXMLXMLType::Completer() const
{
    const TXMLAffichageType affichage = Options().Affichage();
    affichage.InverserPlateau();
    affichage.Coordonnees();
    affichage.Bordures();
    affichage.DernierCoup();
    affichage.Pions();
    // New elements go at the end of their parent, so Panneaux is asked for between Pions and
    // NotationHistorique to take that place. In a partly filled document a missing element lands
    // after the existing ones, and lookup by name still finds it.
    const TXMLPanneauxType panneaux = affichage.Panneaux();
    panneaux.PanPiecesCapturees();
    panneaux.PanHorloge();
    panneaux.PanHistorique();
    panneaux.PanConseils();
    panneaux.PanAide();
    affichage.NotationHistorique();
    affichage.RetournerPourLesNoirs();
    affichage.Analyse();
    affichage.BarreEvaluation();
    affichage.MoteurAnalyse();
    const TXMLFenetreType fenetre = affichage.Fenetre();
    fenetre.Gauche();
    fenetre.Haut();
    fenetre.Largeur();
    fenetre.Hauteur();
    fenetre.Agrandie();

    const TXMLJeuType jeu = Options().Jeu();
    const TXMLBlancsType blancs = jeu.Blancs();
    blancs.Nom();
    blancs.Ordinateur();
    const TXMLNoirsType noirs = jeu.Noirs();
    noirs.Nom();
    noirs.Ordinateur();
    jeu.Vitesse();
    jeu.Niveau();
    jeu.Muet();
    jeu.Notation();
    // TempsMaitre comes after Notation here although its getter stands earlier in the class: the
    // call order alone decides where a new element goes.
    jeu.TempsMaitre();
    jeu.LivreOuvertures();
    jeu.FichierLivre();
    jeu.CadenceBlancs();
    jeu.CadenceNoirs();
    jeu.Moteur();
    jeu.EloMoteur();
    jeu.NiveauMoteur();
}

} // namespace dorvalex
