/*
 * Turns positions and moves into text and back, and judges whether a position's material could
 * occur in a game. Squares run from 1 for a8 to 64 for h1, rank 8 first, which leaves 0 to mean no
 * square; the placement array has the same order but starts at index 0. ParseFen checks only the
 * form of the text, while PossiblePosition is a separate call that needs a filled placement and
 * loads a board of its own for the check test. Both readers write the caller's object only once
 * the text has been accepted.
 */
#include "Notation.h"

#include "EngineBoard.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace dorvalex::engine {

namespace {

// A strchr search also matches the terminating zero, so a zero character has to be ruled out
// separately.
constexpr const char* PieceLetters = "PNBRQKpnbrqk";

// Returns 0 for anything but a lower-case file and a rank: "e4" gives (8 - 4) * 8 + 4 + 1 = 37.
int SquareFromName(const std::string& name)
{
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8')
        return 0;
    return ('8' - name[1]) * 8 + (name[0] - 'a') + 1;
}

// The constant false lets a caller report and leave in one statement.
bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

EnginePosition StartPosition()
{
    EnginePosition position;
    // Exactly 64 characters are copied, without the literal's closing zero; the 32 blanks are
    // ranks 6 to 3.
    std::memcpy(position.placement, "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR", 64);
    position.whiteToMove = true;
    position.castling = 15;
    position.enPassant = 0;
    return position;
}

bool ParseFen(const std::string& fen, EnginePosition& position, std::string* error)
{
    std::istringstream in(fen);
    // The last two fields may be absent: an extraction that finds no more text leaves its string
    // at "-".
    std::string placement, side, castling = "-", enPassant = "-";
    if (!(in >> placement >> side))
        return Fail(error, "FEN needs at least a placement and a side to move");
    in >> castling >> enPassant;

    EnginePosition result;
    int row = 0, file = 0;
    for (char c : placement) {
        if (c == '/') {
            if (file != 8)
                return Fail(error, "FEN rank " + std::to_string(8 - row) + " does not have 8 squares");
            ++row;
            file = 0;
            // Checked before anything is stored; with the file checks below it keeps the index
            // within 0 to 63.
            if (row > 7)
                return Fail(error, "FEN placement has more than 8 ranks");
        } else if (c >= '1' && c <= '8') {
            for (int n = c - '0'; n > 0; --n) {
                if (file > 7)
                    return Fail(error, "FEN rank " + std::to_string(8 - row) + " is too long");
                result.placement[row * 8 + file++] = ' ';
            }
        } else if (std::strchr(PieceLetters, c) && c != '\0') {
            if (file > 7)
                return Fail(error, "FEN rank " + std::to_string(8 - row) + " is too long");
            result.placement[row * 8 + file++] = c;
        } else {
            return Fail(error, std::string("FEN placement has an unknown character '") + c + "'");
        }
    }
    // The last rank has no slash after it, so its length is checked here.
    if (row != 7 || file != 8)
        return Fail(error, "FEN placement does not describe 64 squares");

    if (side == "w")
        result.whiteToMove = true;
    else if (side == "b")
        result.whiteToMove = false;
    else
        return Fail(error, "FEN side to move must be 'w' or 'b'");

    // One bit per right: "KQkq" gives 1 + 2 + 4 + 8 = 15, and a repeated letter changes nothing.
    result.castling = 0;
    if (castling != "-") {
        for (char c : castling) {
            switch (c) {
            case 'K':
                result.castling |= 1;
                break;
            case 'Q':
                result.castling |= 2;
                break;
            case 'k':
                result.castling |= 4;
                break;
            case 'q':
                result.castling |= 8;
                break;
            default:
                return Fail(error, "FEN castling field is not made of K, Q, k, q or -");
            }
        }
    }
    result.enPassant = 0;
    if (enPassant != "-") {
        result.enPassant = SquareFromName(enPassant);
        if (result.enPassant == 0)
            return Fail(error, "FEN en passant field is not a square");
    }
    position = result;
    return true;
}

bool PossiblePosition(const EnginePosition& position, std::string* error)
{
    // Per side: kings, queens, rooks, bishops, knights, pawns, all pieces.
    int count[2][7] = {};
    for (int s = 0; s < 64; ++s) {
        const char c = position.placement[s];
        const char* letter = c == ' ' ? nullptr : std::strchr("KQRBNPkqrbnp", c);
        if (!letter || c == '\0')
            continue;
        // White's letters take 0 to 5 and Black's 6 to 11: 'n' is at 10, so side 1, kind 4.
        const int index = int(letter - "KQRBNPkqrbnp");
        const int side = index / 6, kind = index % 6;
        if (kind == 5 && (s < 8 || s >= 56))
            return Fail(error, "a pawn stands on the first or last rank");
        ++count[side][kind];
        ++count[side][6];
    }
    for (int side = 0; side < 2; ++side) {
        const std::string name = side == 0 ? "White" : "Black";
        const int* n = count[side];
        if (n[0] != 1)
            return Fail(error, name + " must have exactly one king");
        if (n[6] > 16)
            return Fail(error, name + " has more than 16 pieces");
        // Every piece beyond the initial set is a promoted pawn.
        const int promoted
            = std::max(0, n[1] - 1) + std::max(0, n[2] - 2) + std::max(0, n[3] - 2) + std::max(0, n[4] - 2);
        // Two queens and three knights mean two promoted pawns, so at most six pawns may remain.
        if (n[5] + promoted > 8)
            return Fail(error, name + " has more pawns and promoted pieces than its 8 pawns");
    }
    // The side that has just moved cannot have left its king attacked: the first move would
    // take it, and every count and search below would be about a lost king.
    TEngineBoard board;
    // Placement and side to move alone decide whether a king is attacked. The counts come first,
    // so the board gets one king a side.
    board.LoadPosition(position.placement, position.whiteToMove, 0, 0);
    if (board.IsInCheck(board.Opponent()))
        return Fail(error,
            std::string(position.whiteToMove ? "Black" : "White") + " is in check with "
                + (position.whiteToMove ? "White" : "Black") + " to move");
    return true;
}

std::string ToFen(const EnginePosition& position)
{
    std::string fen;
    for (int row = 0; row < 8; ++row) {
        int blanks = 0;
        for (int file = 0; file < 8; ++file) {
            const char c = position.placement[row * 8 + file];
            if (c == ' ') {
                ++blanks;
                continue;
            }
            // A run of blanks is written before the piece that ends it, or after the loop at the
            // rank's end: a rook, two blanks, a king and four blanks give "r2k4".
            if (blanks)
                fen += char('0' + blanks);
            blanks = 0;
            fen += c;
        }
        if (blanks)
            fen += char('0' + blanks);
        if (row < 7)
            fen += '/';
    }
    fen += position.whiteToMove ? " w " : " b ";
    std::string castling;
    if (position.castling & 1)
        castling += 'K';
    if (position.castling & 2)
        castling += 'Q';
    if (position.castling & 4)
        castling += 'k';
    if (position.castling & 8)
        castling += 'q';
    fen += castling.empty() ? "-" : castling;
    fen += ' ';
    fen += position.enPassant ? SquareName(position.enPassant) : "-";
    return fen;
}

std::string SquareName(int boardSquare)
{
    if (boardSquare < 1 || boardSquare > 64)
        return "-";
    const int s = boardSquare - 1;
    // Reverses SquareFromName: 37 gives s = 36, file 4 and row 4, so "e4".
    return {char('a' + s % 8), char('8' - s / 8)};
}

std::string MoveToText(const EngineMove& move)
{
    std::string text = SquareName(move.from) + SquareName(move.to);
    // A zero promotion means none and adds no letter.
    if (move.promotion)
        text += move.promotion;
    return text;
}

// Only the form is tested, not whether the move is legal; on failure move keeps its old value.
bool TextToMove(const std::string& text, EngineMove& move)
{
    if (text.size() != 4 && text.size() != 5)
        return false;
    const int from = SquareFromName(text.substr(0, 2));
    const int to = SquareFromName(text.substr(2, 2));
    if (!from || !to)
        return false;
    char promotion = 0;
    if (text.size() == 5) {
        promotion = text[4];
        // Either case is accepted but lower case is stored, so "e7e8Q" reads as "e7e8q".
        if (promotion >= 'A' && promotion <= 'Z')
            promotion = char(promotion - 'A' + 'a');
        if (!std::strchr("nbrq", promotion))
            return false;
    }
    move = {from, to, promotion};
    return true;
}

} // namespace dorvalex::engine
