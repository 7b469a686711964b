#pragma once

#include "CastleSet.h"
#include "Square.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dorvalex {

class TChessGame;
class TPartie;

// An opening of the table: its ECO code and its name.
struct TOuverture
{
    QString Code; // "B20"
    QString Nom; // "Défense sicilienne"

    // "B20 Défense sicilienne".
    QString Texte() const { return Code + u' ' + Nom; }
};

// What identifies a position for the table: placement, side to move, castling rights, and the
// en passant square only when a pawn of the side to move can take there. No move counters, so
// that the same position reached by other move orders gives the same key.
std::string CleEco(const std::string& placement, bool blancsAuTrait, CastleSet roques, Square enPassant);

// Opening names found by position. Each entry's line is replayed once, from the initial
// position, to its final position; a game's opening is the entry of the last of its positions
// found in the table, which is the longest known line it follows, transpositions included.
class TTableEco
{
public:
    // Scid's table: on each line a code ("B20", or "A04/11" for a finer line), a name in double
    // quotes and the moves in English short notation ending with "*"; '#' starts a comment
    // line. The text is in Windows-1252.
    static TTableEco LireScid(const QByteArray& octets);
    // A PGN file of entries: the tags ECO, Opening and Variation, and the moves.
    static TTableEco LirePgn(const QByteArray& octets);
    // A file of either kind, told by its name (".pgn" or not); an empty table when it cannot
    // be read.
    static TTableEco LireFichier(const QString& chemin);

    bool EstVide() const { return FOuvertures.empty(); }
    // Entries read, and those whose line could not be replayed, one French line each saying
    // which and why.
    int NombreEntrees() const { return FEntrees; }
    const std::vector<QString>& Refus() const { return FRefus; }
    // Positions with a name (entries whose lines end on the same position count once: the
    // first is kept).
    int NombrePositions() const { return static_cast<int>(FOuvertures.size()); }
    // Half-moves of the longest line: no position of a game past it can be in the table.
    int DemiCoupsMax() const { return FDemiCoupsMax; }

    const TOuverture* Chercher(const std::string& cle) const;
    // The opening of the position a board shows: from it back through the game's earlier
    // positions, the first found in the table; null when none is.
    const TOuverture* OuvertureDe(const TChessGame& partie) const;
    // The opening of a game read from a file, from its moves (read in English letters); null
    // when none of its positions is in the table or its first move cannot be read. The moves
    // are replayed while the game stays on the table's lines, and a few half-moves more (a
    // transposition into another line); a game that has left them all is not followed further.
    const TOuverture* OuvertureDePartie(const TPartie& partie) const;
    // The name the table gives a code: that of its shortest line; empty for an unknown code.
    QString NomDuCode(const QString& code) const;

private:
    void Ajouter(const QString& code, const QString& nom, const QString& coups);
    bool SurUneLigne(const std::string& cle) const;

    std::vector<TOuverture> FOuvertures;
    std::unordered_map<std::string, std::size_t> FPositions;
    // Every position of every line, by the hash of its key (a rare collision only makes a game
    // followed a little further).
    std::unordered_set<std::uint64_t> FSurLesLignes;
    // Code -> (half-moves of its shortest line, index in FOuvertures).
    QHash<QString, std::pair<int, std::size_t>> FCodes;
    std::vector<QString> FRefus;
    int FEntrees = 0;
    int FDemiCoupsMax = 0;
};

} // namespace dorvalex
