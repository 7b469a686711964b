#include "SaisieCoup.h"

#include "CoupCharge.h"
#include "Langue.h"
#include "Pgn.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace dorvalex {

namespace {

QString Illisible(const TLangue& langue)
{
    return QStringLiteral("Coup illisible : tapez par exemple e2e4 ou %1f3.").arg(langue.LettreCavalier());
}

QString Impossible(const QString& texte, const QString& raison = QString())
{
    const QString message = QStringLiteral("Coup impossible : %1.").arg(texte);
    return raison.isEmpty() ? message : message + u' ' + raison;
}

// The piece on depart may go to arrivee by its own movement, whatever becomes of its king.
bool MouvementPermis(const TChessGame& plateau, Square depart, Square arrivee)
{
    const int camp = plateau.WhiteToMove() ? 1 : 0;
    if (plateau.PieceColor(depart) != camp || plateau.PieceColor(arrivee) == camp)
        return false;
    switch (plateau.Piece(depart)) {
    case 'P':
    case 'p':
        return plateau.PawnMoveOk(depart, arrivee);
    case 'N':
    case 'n':
        return plateau.KnightMoveOk(depart, arrivee);
    case 'B':
    case 'b':
        return plateau.BishopMoveOk(depart, arrivee);
    case 'R':
    case 'r':
        return plateau.RookMoveOk(depart, arrivee);
    case 'Q':
    case 'q':
        return plateau.QueenMoveOk(depart, arrivee);
    default:
        // A king's step; castling has conditions of its own, told by no simple reason.
        return std::abs(FileOf(depart) - FileOf(arrivee)) <= 1
            && std::abs(RankOf(depart) - RankOf(arrivee)) <= 1;
    }
}

// Why moves that the pieces' movement allows are refused all the same, when one simple
// reason holds for all of them: the player's king is in check, it would be, or the piece is
// pinned. Empty when there is no such move or no single reason.
QString RaisonDuRefus(const TChessGame& plateau, const std::vector<std::pair<Square, Square>>& coups)
{
    if (coups.empty())
        return {};
    const bool blanc = plateau.WhiteToMove();
    if (plateau.InCheckAfter(blanc, A8, A8))
        return QStringLiteral("Votre roi est en échec.");
    const char roi = blanc ? 'K' : 'k';
    const bool duRoi = std::all_of(
        coups.begin(), coups.end(), [&](const auto& c) { return plateau.Piece(c.first) == roi; });
    const bool sansRoi = std::none_of(
        coups.begin(), coups.end(), [&](const auto& c) { return plateau.Piece(c.first) == roi; });
    const bool tousEnPrise = std::all_of(coups.begin(), coups.end(),
        [&](const auto& c) { return plateau.InCheckAfter(blanc, c.first, c.second); });
    if (!tousEnPrise)
        return {};
    if (duRoi)
        return QStringLiteral("Votre roi y serait en échec.");
    if (sansRoi)
        return coups.size() == 1 ? QStringLiteral("Cette pièce est clouée devant votre roi.")
                                 : QStringLiteral("Ces pièces sont clouées devant votre roi.");
    return {};
}

bool EstPromotion(const TChessGame& plateau, Square depart, Square arrivee)
{
    const char piece = plateau.Piece(depart);
    return (piece == 'P' && RankOf(arrivee) == 8) || (piece == 'p' && RankOf(arrivee) == 1);
}

// The internal letter of a piece a pawn may become, from a letter of the language or of
// English, in either case (engines write "e7e8q"); 0 for any other letter.
char PiecePromotion(QChar lettre, const TLangue& langue)
{
    const QString majuscule = QString(lettre).toUpper();
    for (const TLangue* l : {&langue, &LangueAnglais()}) {
        const QString interne = l->PromotionInterne(majuscule);
        if (interne.size() == 1 && QStringLiteral("QRBN").contains(interne))
            return static_cast<char>(interne.at(0).unicode());
    }
    return 0;
}

// Whether a piece letter typed before coordinates names the piece standing on the square.
bool NommePiece(QChar lettre, char piece, const TLangue& langue)
{
    const QString interne = QString(QChar::fromLatin1(piece)).toUpper();
    if (interne == QLatin1String("P"))
        return false; // pawns have no letter
    return langue.PieceInterne(lettre) == interne || LangueAnglais().PieceInterne(lettre) == interne;
}

// What a player may add to a move that says nothing of the move itself.
QString SansMarques(QString texte)
{
    texte = texte.trimmed();
    static const QRegularExpression kMarques(
        QStringLiteral("(\\s*([+#!?]|e\\.p\\.))+$"), QRegularExpression::CaseInsensitiveOption);
    texte.remove(kMarques);
    return texte;
}

TCoupSaisi LireCoordonnees(
    const TChessGame& plateau, const QRegularExpressionMatch& m, const QString& texte, const TLangue& langue)
{
    TCoupSaisi coup;
    coup.Depart = StrToSquare(m.captured(2).toStdString());
    coup.Arrivee = StrToSquare(m.captured(3).toStdString());
    const QString lettrePiece = m.captured(1);
    const QString lettrePromotion = m.captured(4);
    if (!lettrePromotion.isEmpty()) {
        coup.Promotion = PiecePromotion(lettrePromotion.at(0), langue);
        if (coup.Promotion == 0) {
            coup.Erreur = Illisible(langue);
            return coup;
        }
    }
    const bool pieceNommee
        = lettrePiece.isEmpty() || NommePiece(lettrePiece.at(0), plateau.Piece(coup.Depart), langue);
    const bool promotionJuste = coup.Promotion == 0 || EstPromotion(plateau, coup.Depart, coup.Arrivee);
    if (!pieceNommee || !promotionJuste)
        coup.Erreur = Impossible(texte);
    else if (plateau.PieceColor(coup.Depart) != (plateau.WhiteToMove() ? 1 : 0))
        coup.Erreur = Impossible(
            texte, QStringLiteral("Aucune de vos pièces n'est en %1.").arg(NomCase(coup.Depart)));
    else if (!plateau.IsLegalMove(coup.Depart, coup.Arrivee))
        coup.Erreur = Impossible(texte,
            MouvementPermis(plateau, coup.Depart, coup.Arrivee)
                ? RaisonDuRefus(plateau, {{coup.Depart, coup.Arrivee}})
                : QStringLiteral("Cette pièce ne peut pas aller en %1.").arg(NomCase(coup.Arrivee)));
    return coup;
}

// Castling as "0-0" or "o-o", and a promotion letter without its "=" or in lower case,
// written as the move text has them.
QString NotationDuLecteur(QString texte)
{
    static const QRegularExpression kRoque(QStringLiteral("^[oO0]-[oO0](-[oO0])?$"));
    if (kRoque.match(texte).hasMatch())
        return texte.size() == 3 ? QStringLiteral("O-O") : QStringLiteral("O-O-O");
    static const QRegularExpression kPromotion(QStringLiteral("^(.*[a-h][18])=?([A-Za-z])$"));
    const QRegularExpressionMatch m = kPromotion.match(texte);
    if (m.hasMatch())
        return m.captured(1) + u'=' + m.captured(2).toUpper();
    return texte;
}

TCoupSaisi LireNotation(const TChessGame& plateau, const QString& texte, const TLangue& langue)
{
    TCoupSaisi coup;
    TDemiCoup demi;
    const bool blanc = plateau.WhiteToMove();
    if (!LireDemiCoup(NotationDuLecteur(texte), langue, blanc, demi)) {
        coup.Erreur = Illisible(langue);
        return coup;
    }
    const QChar piece = demi.Piece.isEmpty() ? QChar(u'P') : demi.Piece.at(0);
    const std::vector<Square> departs
        = CasesDepart(plateau, blanc ? piece.toUpper() : piece.toLower(), demi.Arrivee, demi.Depart);
    coup.Arrivee = StrToSquare(demi.Arrivee.toStdString());
    if (!demi.Promotion.isEmpty())
        coup.Promotion = static_cast<char>(demi.Promotion.at(0).unicode());
    if (departs.size() > 1) {
        coup.Erreur = QStringLiteral("Coup ambigu : plusieurs pièces peuvent jouer %1, précisez laquelle.")
                          .arg(texte);
        return coup;
    }
    if (departs.empty() && coup.Arrivee != None && !NotationDuLecteur(texte).startsWith(u'O')) {
        // The pieces of that kind which the movement lets go there, had the king nothing to fear.
        const char lettre = static_cast<char>((blanc ? piece.toUpper() : piece.toLower()).unicode());
        std::vector<std::pair<Square, Square>> permis;
        for (int sq = A8; sq <= H1; ++sq) {
            const auto origine = static_cast<Square>(sq);
            const QString nom = NomCase(sq);
            const bool designee
                = demi.Depart.isEmpty() || demi.Depart == nom.left(1) || demi.Depart == nom.right(1);
            if (designee && plateau.Piece(origine) == lettre
                && MouvementPermis(plateau, origine, coup.Arrivee))
                permis.emplace_back(origine, coup.Arrivee);
        }
        coup.Erreur = Impossible(texte,
            permis.empty() ? QStringLiteral("Aucune de vos pièces ne peut aller en %1.").arg(demi.Arrivee)
                           : RaisonDuRefus(plateau, permis));
        return coup;
    }
    if (departs.empty() || (coup.Promotion != 0 && !EstPromotion(plateau, departs.front(), coup.Arrivee))) {
        coup.Erreur = Impossible(texte);
        return coup;
    }
    coup.Depart = departs.front();
    return coup;
}

} // namespace

TCoupSaisi AnalyserCoupSaisi(const TChessGame& plateau, const QString& texte, const TLangue& langue)
{
    const QString coup = SansMarques(texte);
    if (coup.isEmpty()) {
        TCoupSaisi vide;
        vide.Erreur = Illisible(langue);
        return vide;
    }
    static const QRegularExpression kCoordonnees(
        QStringLiteral("^([A-Z]?)([a-hA-H][1-8])\\s*[-x:]?\\s*([a-hA-H][1-8])(?:\\s*=?\\s*([A-Za-z]))?$"));
    const QRegularExpressionMatch m = kCoordonnees.match(coup);
    if (m.hasMatch())
        return LireCoordonnees(plateau, m, coup, langue);
    return LireNotation(plateau, coup, langue);
}

} // namespace dorvalex
