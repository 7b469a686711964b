/*
 * Converts between FEN text and the starting position a game can be set up from. Reading splits
 * the text into fields and parses them in order, since the castling and en passant fields are
 * checked against the placement read before them. The finished position is then tried on a
 * temporary board, which supplies the check test. Writing goes the other way and takes the
 * position as given, without those checks.
 */
#include "Fen.h"

#include "ChessGame.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <vector>

namespace dorvalex {

namespace {

constexpr char kPieces[] = "KQRBNPkqrbnp";

// Accepts one to six digits and nothing else, so a sign is refused and std::stoi cannot overflow.
// valeur is already overwritten when a number below minimum is refused.
bool LireEntier(const std::string& texte, int minimum, int& valeur)
{
    if (texte.empty() || texte.size() > 6
        || !std::all_of(texte.begin(), texte.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    valeur = std::stoi(texte);
    return valeur >= minimum;
}

// Fills 64 letters from A8 to H1. In the seventh group (rang 6), "4P3" skips four columns and puts
// the pawn at 6 * 8 + 4 = 52, which is E2.
bool LirePlacement(const std::string& texte, std::string& placement)
{
    placement.assign(64, ' ');
    int rang = 0;
    int colonne = 0;
    for (const char c : texte) {
        if (c == '/') {
            // A rank must be exactly full before its slash, and an eighth slash is refused; this
            // keeps the index below 64.
            if (colonne != 8 || ++rang > 7)
                return false;
            colonne = 0;
        } else if (c >= '1' && c <= '8') {
            colonne += c - '0';
            if (colonne > 8)
                return false;
        } else if (std::strchr(kPieces, c) != nullptr && c != '\0') {
            if (colonne >= 8)
                return false;
            placement[static_cast<std::size_t>(rang * 8 + colonne)] = c;
            ++colonne;
        } else {
            return false;
        }
    }
    if (rang != 7 || colonne != 8)
        return false;
    return std::count(placement.begin(), placement.end(), 'K') == 1
        && std::count(placement.begin(), placement.end(), 'k') == 1;
}

// Squares count from 1 (A8) while the string counts from 0, so None must never be passed.
char Sur(const std::string& placement, Square sq)
{
    return placement[static_cast<std::size_t>(sq - 1)];
}

// A right whose king or rook is not on its home square is dropped without refusing the text: "KQ"
// with no rook on H1 leaves only the queen side. Any other character makes the whole field
// unreadable.
bool LireRoques(const std::string& texte, const std::string& placement, CastleSet& roques)
{
    roques = CastleSet();
    if (texte == "-")
        return true;
    for (const char c : texte) {
        switch (c) {
        case 'K':
            if (Sur(placement, E1) == 'K' && Sur(placement, H1) == 'R')
                roques.Include(WhiteKingSide);
            break;
        case 'Q':
            if (Sur(placement, E1) == 'K' && Sur(placement, A1) == 'R')
                roques.Include(WhiteQueenSide);
            break;
        case 'k':
            if (Sur(placement, E8) == 'k' && Sur(placement, H8) == 'r')
                roques.Include(BlackKingSide);
            break;
        case 'q':
            if (Sur(placement, E8) == 'k' && Sur(placement, A8) == 'r')
                roques.Include(BlackQueenSide);
            break;
        default:
            return false;
        }
    }
    return true;
}

// Returns false only for text that is not a square; a well-formed square that cannot be used
// returns true and leaves None.
bool LirePriseEnPassant(
    const std::string& texte, const std::string& placement, bool blancsAuTrait, Square& caseEnPassant)
{
    caseEnPassant = None;
    if (texte == "-")
        return true;
    const Square sq = StrToSquare(texte);
    if (sq == None || texte[0] < 'a' || texte[0] > 'h')
        return false;
    // Only the square behind a pawn of the side that just moved, on the side to move's
    // sixth rank, can be taken en passant; any other is ignored.
    const int rang = RankOf(sq);
    if (rang != (blancsAuTrait ? 6 : 3))
        return true;
    // With White to move, "e6" needs a black pawn on E5 and an empty E6.
    const Square pion = SquareOf(FileOf(sq), blancsAuTrait ? 5 : 4);
    if (Sur(placement, pion) == (blancsAuTrait ? 'p' : 'P') && Sur(placement, sq) == ' ')
        caseEnPassant = sq;
    return true;
}

// The side that has just moved cannot have left its own king attacked, so such a position is
// refused.
bool CampSansTraitEnEchec(const TPositionDepart& position)
{
    TChessGame plateau;
    plateau.NewGameFrom(position);
    // A square moved onto itself: the placement as it stands.
    return plateau.InCheckAfter(!position.WhiteToMove, A8, A8);
}

} // namespace

TPositionDepart PositionInitiale()
{
    TPositionDepart position;
    position.Placement = TChessGame::InitialPosition;
    position.Castling = CastleSet::All();
    return position;
}

// position is written only on success, and refus may be null.
bool LireFen(const std::string& fen, TPositionDepart& position, TRefusFen* refus)
{
    TRefusFen ignore = TRefusFen::Aucun;
    TRefusFen& raison = refus ? *refus : ignore;
    // Set in advance so that every early return below reports unreadable text.
    raison = TRefusFen::Illisible;
    std::istringstream flux(fen);
    std::vector<std::string> champs;
    for (std::string champ; flux >> champ;)
        champs.push_back(champ);
    // The two counters come together or not at all; with four fields they keep their defaults.
    if (champs.size() != 4 && champs.size() != 6)
        return false;

    TPositionDepart lue;
    if (!LirePlacement(champs[0], lue.Placement))
        return false;
    if (champs[1] != "w" && champs[1] != "b")
        return false;
    lue.WhiteToMove = champs[1] == "w";
    if (!LireRoques(champs[2], lue.Placement, lue.Castling))
        return false;
    if (!LirePriseEnPassant(champs[3], lue.Placement, lue.WhiteToMove, lue.EnPassant))
        return false;
    if (champs.size() == 6
        && (!LireEntier(champs[4], 0, lue.HalfMoveClock) || !LireEntier(champs[5], 0, lue.MoveNumber)))
        return false;
    if (CampSansTraitEnEchec(lue)) {
        raison = TRefusFen::CampSansTraitEnEchec;
        return false;
    }
    raison = TRefusFen::Aucun;
    // Many files number a set-up position's move 0: the game starts at move 1 all the same.
    lue.MoveNumber = std::max(lue.MoveNumber, 1);
    position = lue;
    return true;
}

std::string EcrireFen(const TPositionDepart& position)
{
    std::string fen;
    for (int rang = 0; rang < 8; ++rang) {
        int vides = 0;
        for (int colonne = 0; colonne < 8; ++colonne) {
            const std::size_t i = static_cast<std::size_t>(rang * 8 + colonne);
            // A placement that is too short reads as blank, and unknown characters count as empty
            // squares, so each rank still adds up to eight.
            const char c = i < position.Placement.size() ? position.Placement[i] : ' ';
            if (std::strchr(kPieces, c) == nullptr || c == '\0') {
                ++vides;
                continue;
            }
            // The pending run of empty squares goes out before the piece: "PPPP PPP" becomes
            // "PPPP1PPP".
            if (vides > 0)
                fen += static_cast<char>('0' + vides);
            vides = 0;
            fen += c;
        }
        if (vides > 0)
            fen += static_cast<char>('0' + vides);
        if (rang < 7)
            fen += '/';
    }
    fen += position.WhiteToMove ? " w " : " b ";
    std::string roques;
    if (position.Castling.Contains(WhiteKingSide))
        roques += 'K';
    if (position.Castling.Contains(WhiteQueenSide))
        roques += 'Q';
    if (position.Castling.Contains(BlackKingSide))
        roques += 'k';
    if (position.Castling.Contains(BlackQueenSide))
        roques += 'q';
    fen += roques.empty() ? "-" : roques;
    fen += ' ';
    if (position.EnPassant == None) {
        fen += '-';
    } else {
        // Files count from 1, so file 5 gives 'a' + 5 - 1 = 'e'.
        fen += static_cast<char>('a' + FileOf(position.EnPassant) - 1);
        fen += static_cast<char>('0' + RankOf(position.EnPassant));
    }
    fen += ' ' + std::to_string(position.HalfMoveClock) + ' ' + std::to_string(position.MoveNumber);
    return fen;
}

} // namespace dorvalex
