#pragma once

// Helpers shared by the game-file tests: playing games given as coordinate moves.

#include "ChessGame.h"

#include <QString>
#include <QStringList>
#include <QtTest>

namespace dorvalex::test {

// Plays "e2e4 e7e5 g7h8n ..." on a board (a fifth letter chooses the promotion piece).
// Returns false, with the failing move in raté, when a move is refused.
inline bool Jouer(TChessGame& plateau, const QString& coups, QString* rate = nullptr)
{
    for (const QString& coup : coups.split(u' ', Qt::SkipEmptyParts)) {
        const Square de = StrToSquare(coup.left(2).toStdString());
        const Square vers = StrToSquare(coup.mid(2, 2).toStdString());
        const char promotion = coup.size() > 4 ? coup.at(4).toLatin1() : 'q';
        plateau.OnPromotion = [promotion](TChessGame&, Square, Square, char& piece) { piece = promotion; };
        const bool joue = plateau.PlayMove(de, vers);
        plateau.OnPromotion = nullptr;
        if (!joue) {
            if (rate)
                *rate = coup;
            return false;
        }
    }
    return true;
}

// Every history slot of a game, one per line, for comparing two games' histories.
inline QStringList Historique(const TChessGame& plateau)
{
    QStringList lignes;
    for (int n = 1; n <= plateau.LastMove(); ++n) {
        for (const bool blanc : {true, false}) {
            const MoveInfo info = plateau.GetMoveInfo(n, blanc);
            if (info.Position == "init" && info.OldSq == None)
                continue;
            lignes.append(QStringLiteral("%1%2 %3 %4-%5 %6 %7")
                              .arg(n)
                              .arg(blanc ? 'w' : 'b')
                              .arg(QString::fromStdString(info.Position))
                              .arg(int(info.OldSq))
                              .arg(int(info.NewSq))
                              .arg(int(info.Castling.Bits()))
                              .arg(int(info.EnPassant)));
        }
    }
    return lignes;
}

} // namespace dorvalex::test
