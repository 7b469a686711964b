#include "PartieUci.h"

#include <cctype>

namespace dorvalex {

namespace {

QString CaseUci(Square sq)
{
    return QString::fromStdString(SquareText(sq)).toLower();
}

// The slot after (numero, blanc).
void Suivant(int& numero, bool& blanc)
{
    if (!blanc)
        ++numero;
    blanc = !blanc;
}

} // namespace

TPartieUci PartieUciDuJeu(const TChessGame& jeu)
{
    TPartieUci partie;
    partie.Depart = jeu.StartPosition();
    int numero = jeu.FirstMove();
    bool blanc = jeu.FirstWhite();
    for (MoveInfo coup = jeu.GetMoveInfo(numero, blanc); coup.OldSq != None;) {
        QString uci = CaseUci(coup.OldSq) + CaseUci(coup.NewSq);
        Suivant(numero, blanc);
        const MoveInfo apres = jeu.GetMoveInfo(numero, blanc);
        // A promotion says its piece by what stands on its square in the next position.
        const char mobile = coup.Position.size() == 64 ? coup.Position[coup.OldSq - 1] : ' ';
        const bool pion = mobile == 'P' || mobile == 'p';
        if (pion && (RankOf(coup.NewSq) == 8 || RankOf(coup.NewSq) == 1) && apres.Position.size() == 64)
            uci += static_cast<char>(
                std::tolower(static_cast<unsigned char>(apres.Position[coup.NewSq - 1])));
        partie.Coups << uci;
        coup = apres;
    }

    // The rules say whether the game ends in its last position.
    TChessGame fin;
    fin.NewGameFrom(partie.Depart);
    for (const QString& coup : partie.Coups) {
        const Square depart = StrToSquare(coup.left(2).toStdString());
        if (coup.size() == 5)
            fin.SetPromotionPiece(coup.at(4).toLatin1());
        if (!fin.ExecuteMove(depart, StrToSquare(coup.mid(2, 2).toStdString())))
            return partie;
    }
    if (fin.IsThreefoldRepetition() || fin.HasLegalMove())
        return partie;
    // Mated when the side to move's king is attacked as the pieces stand.
    const bool trait = fin.WhiteToMove();
    const bool echec = fin.InCheckAfter(trait, A8, A8);
    partie.Fin = echec ? TEvaluation::DeMat(0, !trait) : TEvaluation::DeCentipions(0);
    return partie;
}

} // namespace dorvalex
