#include "SaisieCoup.h"

#include "CoupCharge.h"
#include "Langue.h"
#include "Pgn.h"

#include <QRegularExpression>
#include <vector>

namespace dorvalex {

namespace {

QString Illisible(const TLangue& langue)
{
    return QStringLiteral("Coup illisible : tapez par exemple e2e4 ou %1f3.").arg(langue.LettreCavalier());
}

QString Impossible(const QString& texte)
{
    return QStringLiteral("Coup impossible : %1.").arg(texte);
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
    if (!pieceNommee || !promotionJuste || !plateau.IsLegalMove(coup.Depart, coup.Arrivee))
        coup.Erreur = Impossible(texte);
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
