#pragma once

// Every default value of the settings file, in one place. They are used when "config.xml" is
// missing, unreadable, or holds an element that is missing, empty or not of its type.
namespace dorvalex::reglages {

struct Defaut
{
    // Affichage
    static constexpr bool InverserPlateau = false;
    static constexpr bool Coordonnees = true;
    static constexpr bool Bordures = false;
    static constexpr bool DernierCoup = false;
    static constexpr const char* Pions = "";
    static constexpr int NotationHistorique = 0; // the squares, "E2-E4"
    static constexpr bool RetournerPourLesNoirs = false;
    // The analysis panel and the evaluation bar are off; the panel's engine is Dorvalex's own.
    static constexpr bool Analyse = false;
    static constexpr bool BarreEvaluation = false;
    static constexpr const char* MoteurAnalyse = "";

    // Affichage/Fenetre: nothing stored, the window opens at its smallest size
    static constexpr int Fenetre = 0;
    static constexpr bool FenetreAgrandie = false;

    // Affichage/Panneaux: every panel open
    static constexpr bool PanneauReplie = false;

    // Jeu: a person plays White, the computer plays Black
    static constexpr const char* NomBlancs = "Blancs";
    static constexpr bool OrdinateurBlancs = false;
    static constexpr const char* NomNoirs = "Dorvalex";
    static constexpr bool OrdinateurNoirs = true;
    static constexpr int Vitesse = 1; // normal
    static constexpr int Niveau = 4; // middle of 1..8 (9 is "Maître")
    static constexpr int TempsMaitre = 5; // seconds a move at "Maître"
    static constexpr bool Muet = false;
    // Notation language of typed moves and of the board's spoken description: French.
    static constexpr int Notation = 1;
    // The computer's first moves come from an opening book when one is found.
    static constexpr bool LivreOuvertures = true;
    static constexpr const char* FichierLivre = ""; // empty: the book installed with the system
    // Each side's time control of a new game, in the TimeControl form of game files: no limit.
    static constexpr const char* Cadence = "-";
    // The engine that plays the computer's side: its name in the engines list, empty for the
    // built-in engine; an external one's strength, as an Elo rating or a skill level.
    static constexpr const char* Moteur = "";
    static constexpr int EloMoteur = 1500;
    static constexpr int NiveauMoteur = 10;
};

} // namespace dorvalex::reglages
