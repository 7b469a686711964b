#pragma once

#include "ChessGame.h"

#include <string>

namespace dorvalex::test {

// Sets a game up from the first four fields of a FEN record (placement, side, castling, en passant).
inline void SetUpFen(TChessGame& game, const std::string& fen)
{
    std::string placement;
    std::size_t i = 0;
    for (; i < fen.size() && fen[i] != ' '; ++i) {
        const char c = fen[i];
        if (c >= '1' && c <= '8')
            placement.append(static_cast<std::size_t>(c - '0'), ' ');
        else if (c != '/')
            placement.push_back(c);
    }
    game.SetPosition(placement);
    game.SetWhiteToMove(fen.compare(i + 1, 1, "w") == 0);
    const std::size_t castlingAt = i + 3;
    const std::size_t castlingEnd = fen.find(' ', castlingAt);
    const std::string castling = fen.substr(castlingAt, castlingEnd - castlingAt);
    CastleSet rights;
    if (castling.find('K') != std::string::npos)
        rights.Include(WhiteKingSide);
    if (castling.find('Q') != std::string::npos)
        rights.Include(WhiteQueenSide);
    if (castling.find('k') != std::string::npos)
        rights.Include(BlackKingSide);
    if (castling.find('q') != std::string::npos)
        rights.Include(BlackQueenSide);
    game.SetCastlingAllowed(rights);
    const std::string ep = castlingEnd == std::string::npos ? "-" : fen.substr(castlingEnd + 1, 2);
    game.SetEnPassant(StrToSquare(ep));
}

inline int CountLegalMoves(const TChessGame& game)
{
    // Over all 64 x 64 pairs, to catch any pair the move list would miss.
    int count = 0;
    for (int from = A8; from <= H1; ++from)
        for (int to = A8; to <= H1; ++to)
            count += game.IsLegalMove(Square(from), Square(to)) ? 1 : 0;
    return count;
}

// Plays "e2e4 e7e5 ..." through PlayMove; false at the first refused move.
inline bool PlayMoves(TChessGame& game, const std::string& moves)
{
    for (std::size_t i = 0; i + 4 <= moves.size(); i += 5)
        if (!game.PlayMove(StrToSquare(moves.substr(i, 2)), StrToSquare(moves.substr(i + 2, 2))))
            return false;
    return true;
}

} // namespace dorvalex::test
