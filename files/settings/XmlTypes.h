#pragma once

#include "XmlNoeud.h"

namespace dorvalex {

// Typed bindings of the settings tree:
//   XML/Options/Affichage/{InverserPlateau, Coordonnees, Bordures, DernierCoup, Pions,
//                          Panneaux/{PanPiecesCapturees, PanHorloge, PanHistorique, PanConseils, PanAide},
//                          NotationHistorique, RetournerPourLesNoirs, Analyse, BarreEvaluation,
//                          MoteurAnalyse,
//                          Fenetre/{Gauche, Haut, Largeur, Hauteur, Agrandie}}
//   XML/Options/Jeu/{Blancs/{Nom, Ordinateur}, Noirs/{Nom, Ordinateur}, Vitesse, Niveau, Muet,
//                Notation, TempsMaitre, LivreOuvertures, FichierLivre, CadenceBlancs, CadenceNoirs}
// Each leaf has a read operation named after the element and a write operation "Set" + name.

class TXMLPanneauxType : public TXMLNoeud
{
public:
    using TXMLNoeud::TXMLNoeud;
    bool PanPiecesCapturees() const;
    void SetPanPiecesCapturees(bool value) const;
    bool PanHorloge() const;
    void SetPanHorloge(bool value) const;
    bool PanHistorique() const;
    void SetPanHistorique(bool value) const;
    bool PanConseils() const;
    void SetPanConseils(bool value) const;
    bool PanAide() const;
    void SetPanAide(bool value) const;
};

// The main window's place and size when it was closed (its size before it was maximised).
class TXMLFenetreType : public TXMLNoeud
{
public:
    using TXMLNoeud::TXMLNoeud;
    int Gauche() const;
    void SetGauche(int value) const;
    int Haut() const;
    void SetHaut(int value) const;
    // 0: never stored; the window opens at its smallest size, centred.
    int Largeur() const;
    void SetLargeur(int value) const;
    int Hauteur() const;
    void SetHauteur(int value) const;
    bool Agrandie() const;
    void SetAgrandie(bool value) const;
};

class TXMLAffichageType : public TXMLNoeud
{
public:
    using TXMLNoeud::TXMLNoeud;
    bool InverserPlateau() const;
    void SetInverserPlateau(bool value) const;
    bool Coordonnees() const;
    void SetCoordonnees(bool value) const;
    bool Bordures() const;
    void SetBordures(bool value) const;
    // The last move's squares are tinted on the board.
    bool DernierCoup() const;
    void SetDernierCoup(bool value) const;
    QString Pions() const;
    void SetPions(const QString& value) const;
    TXMLPanneauxType Panneaux() const;
    // How the move list writes the moves: 0 their squares ("E2-E4"), 1 short notation ("e4").
    int NotationHistorique() const;
    void SetNotationHistorique(int value) const;
    // The board turns round when a person plays Black against the computer.
    bool RetournerPourLesNoirs() const;
    void SetRetournerPourLesNoirs(bool value) const;
    // The analysis panel is on; the evaluation bar beside the board is shown.
    bool Analyse() const;
    void SetAnalyse(bool value) const;
    bool BarreEvaluation() const;
    void SetBarreEvaluation(bool value) const;
    // The name (in the engines list) of the engine the analysis panel uses; empty: Dorvalex's own.
    QString MoteurAnalyse() const;
    void SetMoteurAnalyse(const QString& value) const;
    TXMLFenetreType Fenetre() const;
};

// One player of the last new game; Blancs and Noirs differ only in their defaults.
class TXMLJoueurType : public TXMLNoeud
{
public:
    TXMLJoueurType(
        TXMLConfig* document, const QDomElement& element, const char* nomDefaut, bool ordinateurDefaut);
    QString Nom() const;
    void SetNom(const QString& value) const;
    bool Ordinateur() const;
    void SetOrdinateur(bool value) const;

private:
    const char* FNomDefaut;
    bool FOrdinateurDefaut;
};

class TXMLBlancsType : public TXMLJoueurType
{
public:
    TXMLBlancsType(TXMLConfig* document, const QDomElement& element);
};

class TXMLNoirsType : public TXMLJoueurType
{
public:
    TXMLNoirsType(TXMLConfig* document, const QDomElement& element);
};

class TXMLJeuType : public TXMLNoeud
{
public:
    using TXMLNoeud::TXMLNoeud;
    TXMLBlancsType Blancs() const;
    TXMLNoirsType Noirs() const;
    int Vitesse() const;
    void SetVitesse(int value) const;
    int Niveau() const;
    void SetNiveau(int value) const;
    // Seconds the computer thinks per move at the "Maître" level.
    int TempsMaitre() const;
    void SetTempsMaitre(int value) const;
    bool Muet() const;
    void SetMuet(bool value) const;
    // The notation language of typed moves: 0 English, 1 French, 2 Spanish, 3 German.
    int Notation() const;
    void SetNotation(int value) const;
    bool LivreOuvertures() const;
    void SetLivreOuvertures(bool value) const;
    // A book in the Polyglot format chosen by the user; empty: the one installed with the system.
    QString FichierLivre() const;
    void SetFichierLivre(const QString& value) const;
    // Each side's time control for a new game, as a game file's TimeControl tag writes it
    // ("-" no limit, "300+3", "40/5400:1800"); the two differ for a handicap.
    QString CadenceBlancs() const;
    void SetCadenceBlancs(const QString& value) const;
    QString CadenceNoirs() const;
    void SetCadenceNoirs(const QString& value) const;
    // The engine that plays the computer's side of a new game: its name in the engines list,
    // empty for the built-in engine; an external engine's strength by Elo or by skill level.
    QString Moteur() const;
    void SetMoteur(const QString& value) const;
    int EloMoteur() const;
    void SetEloMoteur(int value) const;
    int NiveauMoteur() const;
    void SetNiveauMoteur(int value) const;
};

class TXMLOptionsType : public TXMLNoeud
{
public:
    using TXMLNoeud::TXMLNoeud;
    TXMLAffichageType Affichage() const;
    TXMLJeuType Jeu() const;
};

// The document element "XML".
class TXMLXMLType : public TXMLNoeud
{
public:
    using TXMLNoeud::TXMLNoeud;
    TXMLOptionsType Options() const;
    // Reads every leaf once, so that each missing element is created with its default value,
    // in the order of the tree above.
    void Completer() const;
};

} // namespace dorvalex
