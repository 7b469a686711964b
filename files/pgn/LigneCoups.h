#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace dorvalex {

class TLangue;

// One half-move as read from a file.
struct TDemiCoup
{
    QString Piece; // internal letter, upper case whatever the side: "K", "Q", "B", "N", "R" or "P"
    QString Depart; // disambiguation as written: a file letter or a rank digit, or empty
    QString Arrivee; // destination square, e.g. "e4"
    QString Promotion; // internal letter of the promotion piece, or empty
    // Castling: 1 king side, 2 queen side, 0 none. The king's destination (Arrivee) depends
    // on who castles, which only the position knows: see ArriveeSelonTrait.
    int Roque = 0;

    bool EstVide() const
    {
        return Piece.isEmpty() && Depart.isEmpty() && Arrivee.isEmpty() && Promotion.isEmpty();
    }
    // The destination for the side to move: castling goes to g1/c1 for White, g8/c8 for Black.
    QString ArriveeSelonTrait(bool blanc) const;
};

struct TNoeudCoup;

// A line of play: the main line of a game, or one of its variations, with the annotations
// of its moves. Variations nest to any depth (the reader bounds it).
struct TLigneCoups
{
    std::vector<TNoeudCoup> Coups;
    // Comments after everything else of the line, when no move follows them (a game without
    // moves that only holds a comment, or a comment after the line's last variation).
    QStringList CommentairesFin;

    bool EstVide() const;
};

// One half-move of a line and what the file says of it.
struct TNoeudCoup
{
    TDemiCoup Demi;
    bool Prise = false; // written with "x"
    QString Echec; // "+" or "#" as written, or empty
    QStringList CommentairesAvant; // comments that stand before the move
    QStringList CommentairesApres;
    std::vector<int> Nags; // numeric annotation glyphs, suffixes ("!", "?!", ...) included
    // Lines played instead of this half-move, from the position before it.
    std::vector<TLigneCoups> Variantes;
};

// The most nested variations a game may hold, and the most annotation glyphs of one move;
// the reader refuses a game beyond the first and ignores glyphs beyond the second.
constexpr int kProfondeurVariantesMax = 200;
constexpr int kNagsParCoupMax = 16;

// The glyph a suffix stands for: "!" 1, "?" 2, "!!" 3, "??" 4, "!?" 5, "?!" 6; 0 otherwise.
int NagDuSuffixe(const QString& suffixe);
// What the move list shows beside a move for a glyph: "!", "?", "!!", "??", "!?", "?!",
// and the usual symbols of the positional glyphs ("=", "+=", "±", ...); empty when unknown.
QString SymboleNag(int nag);

// A comment as shown to the user: the commands in square brackets ("[%clk 0:04:58]",
// "[%eval 0.3]", "[%cal Ge2e4]") removed, blanks trimmed.
QString CommentaireSansCommandes(const QString& commentaire);

// A half-move of a line written in a language's letters, as it was written in the file:
// piece letter, disambiguation, capture mark, destination, promotion, check mark; castling
// as "O-O" and "O-O-O".
QString NotationLue(const TNoeudCoup& noeud, const TLangue& langue);

} // namespace dorvalex
