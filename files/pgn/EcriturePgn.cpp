#include "EcriturePgn.h"

#include "CoupCharge.h"
#include "DatesPgn.h"
#include "Fichiers.h"
#include "Headers.h"
#include "Langue.h"
#include "SourcePgn.h"

#include <algorithm>

namespace dorvalex {

namespace {

int CompterPieces(const std::string& position)
{
    return static_cast<int>(std::count_if(position.begin(), position.end(), [](char c) { return c != ' '; }));
}

char Majuscule(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Replays a game half-move by half-move on a board of its own and writes each half-move
// as the position on that board calls for.
class TNotateur
{
public:
    TNotateur(const TChessGame& partie, const TLangue& langue)
        : FPartie(partie)
        , FLangue(langue)
    {
        if (partie.StartsFromSetUp())
            FPlateau.NewGameFrom(partie.StartPosition());
        else
            FPlateau.NewGame();
        FNombrePieces = CompterPieces(FPlateau.Position());
    }

    // A notator that starts at a position of the game's history: the one before a half-move.
    TNotateur(const TChessGame& partie, const TLangue& langue, const TPositionDepart& depart)
        : FPartie(partie)
        , FLangue(langue)
    {
        FPlateau.NewGameFrom(depart);
        FNombrePieces = CompterPieces(FPlateau.Position());
    }

    QString DemiCoup(int numero, bool blanc, Square origine, Square destination)
    {
        const char piece = FPlateau.Piece(origine);
        const char lettre = Majuscule(piece);
        const bool roque = lettre == 'K' && origine == (blanc ? E1 : E8)
            && (destination == (blanc ? G1 : G8) || destination == (blanc ? C1 : C8));

        const QString depart = Desambiguisation(piece, origine, destination);
        // Check is judged as the board's check test sees the move: the pawn taken en passant
        // is gone, but no promotion is made and the castling rook stays in its corner.
        const bool echec = FPlateau.InCheckAfter(!blanc, origine, destination);

        const bool joue = FPlateau.PlayMove(origine, destination);
        const char promotion = Resynchroniser(numero, blanc, destination, piece, joue);

        const int pieces = CompterPieces(FPlateau.Position());
        const bool prise = pieces != FNombrePieces;
        FNombrePieces = pieces;

        if (roque)
            return destination == (blanc ? G1 : G8) ? QStringLiteral(" O-O") : QStringLiteral(" O-O-O");

        QString texte = QStringLiteral(" ") + FLangue.LettreDe(QChar(lettre));
        texte += (lettre == 'P' && prise) ? NomCase(origine).left(1) : depart;
        if (prise)
            texte += u'x';
        texte += NomCase(destination);
        if (promotion != ' ')
            texte += u'=' + FLangue.LettreDe(QChar(Majuscule(promotion)));
        if (echec)
            texte += u'+';
        return texte;
    }

private:
    // The origin's file letter when another piece of the same kind can also go to the
    // destination, its rank digit when one of those stands on the same file.
    QString Desambiguisation(char piece, Square origine, Square destination) const
    {
        bool candidat = false;
        bool memeColonne = false;
        for (int sq = A8; sq <= H1; ++sq) {
            const auto autre = static_cast<Square>(sq);
            if (autre == origine || FPlateau.Piece(autre) != piece
                || !FPlateau.IsLegalMove(autre, destination))
                continue;
            candidat = true;
            memeColonne = memeColonne || FileOf(autre) == FileOf(origine);
        }
        if (!candidat)
            return {};
        const QString nom = NomCase(origine);
        return memeColonne ? nom.right(1) : nom.left(1);
    }

    // Brings the board back to the position the history records after this half-move,
    // and returns the promotion piece (blank when there is none).
    char Resynchroniser(int numero, bool blanc, Square destination, char piece, bool joue)
    {
        const std::string apres = blanc ? FPartie.GetMoveInfo(numero, false).Position
                                        : FPartie.GetMoveInfo(numero + 1, true).Position;
        if (apres.size() != 64)
            return ' ';
        const char enregistree = apres[destination - 1];
        if (joue && enregistree == FPlateau.Piece(destination) && enregistree == piece)
            return ' ';
        FPlateau.SetPosition(apres);
        // A move the board refused leaves the other side without the move: hand it over.
        if (!joue)
            FPlateau.SetWhiteToMove(!blanc);
        const bool pion = piece == 'P' || piece == 'p';
        const bool derniereRangee = RankOf(destination) == 8 || RankOf(destination) == 1;
        return pion && derniereRangee && enregistree != ' ' ? enregistree : ' ';
    }

    const TChessGame& FPartie;
    const TLangue& FLangue;
    TChessGame FPlateau;
    int FNombrePieces = 32;
};

QString Balise(const char* nom, const QString& valeur)
{
    return QStringLiteral("[") + QLatin1String(nom) + QStringLiteral(" \"") + valeur + QStringLiteral("\"]");
}

// A game's result as the move text ends with it: any other text there would be read back as
// moves or comments, so it becomes "*" (unknown).
QString ResultatPgn(const QString& resultat)
{
    for (const char* valide : {"1-0", "0-1", "1/2-1/2", "*"})
        if (resultat == QLatin1String(valide))
            return resultat;
    return QStringLiteral("*");
}

} // namespace

TInfosEnregistrement InfosDepuisBalises(const THeaders& balises)
{
    TInfosEnregistrement infos;
    infos.Titre = balises.Event();
    infos.DateDepart = DateAffichee(balises.Date());
    infos.Manche = balises.Round();
    infos.NomBlancs = balises.White();
    infos.NomNoirs = balises.Black();
    infos.Resultat = balises.Result().isEmpty() ? QStringLiteral("*") : balises.Result();
    infos.NbConseils = LireNbConseils(balises.GetHeader(QStringLiteral("NbConseils")));
    qint64 blancs = 0;
    qint64 noirs = 0;
    if (LireDuree(balises.GetHeader(QStringLiteral("DureeBlancs")), blancs)
        && LireDuree(balises.GetHeader(QStringLiteral("DureeNoirs")), noirs)) {
        infos.DureeBlancs = blancs;
        infos.DureeNoirs = noirs;
    }
    return infos;
}

QString TitreParDefaut(const QString& dateDepart)
{
    return QStringLiteral("Partie du ") + dateDepart;
}

QString TexteDesCoups(const TChessGame& partie, const TLangue& langue)
{
    TNotateur notateur(partie, langue);
    QString texte;
    const int premier = partie.FirstMove();
    const int dernier = partie.CurrentMove();
    for (int numero = premier; numero <= dernier; ++numero) {
        if (numero > premier)
            texte += u' ';
        if (numero % 8 == 0 && numero > premier)
            texte += u'\n';
        const MoveInfo blanc = partie.GetMoveInfo(numero, true);
        const MoveInfo noir = partie.GetMoveInfo(numero, false);
        if (blanc.OldSq == None) {
            // A game set up with Black to move begins "12..." and Black's move.
            if (numero == premier && !partie.FirstWhite() && noir.OldSq != None)
                texte += QString::number(numero) + QStringLiteral("...")
                    + notateur.DemiCoup(numero, false, noir.OldSq, noir.NewSq);
            continue;
        }
        texte += QString::number(numero) + u'.';
        texte += notateur.DemiCoup(numero, true, blanc.OldSq, blanc.NewSq);
        if (noir.OldSq != None)
            texte += notateur.DemiCoup(numero, false, noir.OldSq, noir.NewSq);
    }
    return texte;
}

QString NotationDuDemiCoup(const TChessGame& partie, int numero, bool blanc, const TLangue& langue)
{
    const MoveInfo coup = partie.GetMoveInfo(numero, blanc);
    if (coup.OldSq == None || coup.Position.size() != 64)
        return {};
    TPositionDepart avant;
    avant.Placement = coup.Position;
    avant.WhiteToMove = blanc;
    avant.Castling = coup.Castling;
    avant.EnPassant = coup.EnPassant;
    avant.MoveNumber = numero;
    return TNotateur(partie, langue, avant).DemiCoup(numero, blanc, coup.OldSq, coup.NewSq).mid(1);
}

QStringList LignesEnregistrement(
    const TChessGame& partie, const TInfosEnregistrement& infos, const TLangue& langue)
{
    const QString date = DatePgnDepuisLibelle(infos.DateDepart);
    const QString resultat = ResultatPgn(infos.Resultat);
    QStringList lignes {
        Balise("Event", infos.Titre),
        Balise("Site", QStringLiteral("Dorvalex")),
        Balise("Date", date),
        Balise("Round", infos.Manche),
        Balise("White", infos.NomBlancs),
        Balise("Black", infos.NomNoirs),
        Balise("Result", resultat),
        Balise("EventDate", date),
        Balise("NbConseils", QString::number(infos.NbConseils)),
        Balise("DureeBlancs", TexteDuree(infos.DureeBlancs)),
        Balise("DureeNoirs", TexteDuree(infos.DureeNoirs)),
    };
    // A game from a set-up position says where it started.
    if (partie.StartsFromSetUp()) {
        TPositionDepart depart = partie.StartPosition();
        depart.HalfMoveClock = infos.DemiCoupsAvantDepart;
        lignes << Balise("SetUp", QStringLiteral("1"))
               << Balise("FEN", QString::fromStdString(EcrireFen(depart)));
    }
    lignes << QString() << TexteDesCoups(partie, langue) + u' ' + resultat;
    return lignes;
}

QByteArray OctetsDesLignes(const QStringList& lignes)
{
    QByteArray octets;
    for (const QString& ligne : lignes) {
        octets += ligne.toUtf8();
        octets += "\r\n";
    }
    return octets;
}

void EcrireLignes(const QString& nomFichier, const QStringList& lignes, TModeEnregistrement mode)
{
    QStringList tout;
    if (mode == TModeEnregistrement::Ajouter) {
        tout = DecouperLignes(DecoderTexteFichier(LireOctetsFichier(nomFichier)));
        tout.append(QString());
    }
    tout += lignes;
    RemplacerFichier(nomFichier, OctetsDesLignes(tout));
}

void EnregistrerPartie(const QString& nomFichier, const TChessGame& partie, const TInfosEnregistrement& infos,
    int indexLangue, TModeEnregistrement mode)
{
    const TLangue& langue = LangueSelonIndex(indexLangue);
    EcrireLignes(nomFichier, LignesEnregistrement(partie, infos, langue), mode);
}

} // namespace dorvalex
