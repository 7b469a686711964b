/*
 * Counts half-moves and captures by walking the game's history, comparing what stands on each
 * move's two squares before it is played.
 */
#include "Captures.h"

namespace dorvalex {

namespace {
// Numbers half-moves from 0: 1 White is 0, 1 Black is 1, 3 Black is 5.
int Index(int numero, bool blancs)
{
    return (numero - 1) * 2 + (blancs ? 0 : 1);
}

// Squares count from 1, hence sq - 1; a square outside the board or the text reads as empty.
char PieceEn(const std::string& position, Square sq)
{
    return (sq >= A8 && sq <= H1 && position.size() >= static_cast<std::size_t>(sq)) ? position[sq - 1] : ' ';
}
} // namespace

int DemiCoupsJoues(const TChessGame& jeu)
{
    return Index(jeu.LastMove(), jeu.LastWhite()) - Index(jeu.FirstMove(), jeu.FirstWhite());
}

QHash<char, int> PiecesPrises(const TChessGame& jeu, int demiCoups)
{
    QHash<char, int> prises;
    int numero = jeu.FirstMove();
    bool blancs = jeu.FirstWhite();
    for (int i = 0; i < demiCoups; ++i) {
        const MoveInfo coup = jeu.GetMoveInfo(numero, blancs);
        const char mobile = PieceEn(coup.Position, coup.OldSq);
        // En passant, e5 to an empty d6 looks at d5: the new file on the old rank.
        char prise = PieceEn(coup.Position, coup.NewSq);
        // A pawn going sideways onto an empty square takes the pawn beside it.
        if (prise == ' ' && (mobile == 'P' || mobile == 'p') && FileOf(coup.NewSq) != FileOf(coup.OldSq))
            prise = PieceEn(coup.Position, SquareOf(FileOf(coup.NewSq), RankOf(coup.OldSq)));
        if (prise != ' ' && prise != 'K' && prise != 'k')
            ++prises[prise];
        if (!blancs)
            ++numero;
        blancs = !blancs;
    }
    return prises;
}

} // namespace dorvalex
