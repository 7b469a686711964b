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
// scripts/calibrate-levels (games against Stockfish limited to a UCI_Elo; the levels below
// its weakest setting against levels of ours): see that script for how.
inline constexpr std::array<TNiveau, 11> Niveaux = {{
    {-1, "&Débutant", 800},
    {0, "&Novice", 1100},
    {1, "Niveau &1", 1150},
    {2, "Niveau &2", 1150},
    {3, "Niveau &3", 1300},
    {4, "Niveau &4", 1400},
    {5, "Niveau &5", 1500},
    {6, "Niveau &6", 1600},
    {7, "Niveau &7", 1700},
    {8, "Niveau &8", 1800},
    {9, "&Maître", 0},
}};

// The menu's text: "Niveau &3 (≈ 1550)", or the name alone when the strength is unknown.
QString TexteNiveau(const TNiveau& niveau);

// The index of the level of that value in Niveaux, or -1.
int IndexNiveau(int valeur);

} // namespace dorvalex
