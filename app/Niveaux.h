#pragma once

#include <QString>
#include <array>

namespace dorvalex {

// A level of the "Difficulté" menu: its value (as the settings keep it and the board takes
// it), its name and its strength.
struct TNiveau
{
    int valeur; // -1 Débutant, 0 Novice, 1..8 the search depth, 9 "Maître"
    const char* nom; // with the menu's shortcut letter
    int elo; // 0: not measured
};

// The levels, weakest first. Their strength is on Stockfish's UCI_Elo scale, as measured by
// scripts/calibrate-levels (each level as it plays here, depth-capped, against Stockfish 15.1
// limited to two UCI_Elo ratings at 20,000 nodes a move; Débutant and Novice, below its weakest
// setting, against level 1 and each other), rounded to 50. The games are kept in
// scripts/calibration/levels.jsonl. Games and 95 % intervals: Débutant 100 (500..750), Novice
// 100 (800..975), levels 1 to 7 100 each (about +-80; level 7 1795, 1716..1874); level 8 is
// not measured yet, so the menu gives it no figure. On this scale level 1 is about 1130.
inline constexpr std::array<TNiveau, 11> Niveaux = {{
    {-1, "&Débutant", 600},
    {0, "&Novice", 900},
    {1, "Niveau &1", 1150},
    {2, "Niveau &2", 1300},
    {3, "Niveau &3", 1500},
    {4, "Niveau &4", 1550},
    {5, "Niveau &5", 1550},
    {6, "Niveau &6", 1700},
    {7, "Niveau &7", 1800},
    {8, "Niveau &8", 0},
    {9, "&Maître", 0},
}};

// The menu's text: "Niveau &3 (≈ 1550)", or the name alone when the strength is unknown.
QString TexteNiveau(const TNiveau& niveau);

// The index of the level of that value in Niveaux, or -1.
int IndexNiveau(int valeur);

} // namespace dorvalex
