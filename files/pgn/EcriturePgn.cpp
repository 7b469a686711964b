#include "EcriturePgn.h"

#include "CoupCharge.h"
#include "DatesPgn.h"
#include "Fichiers.h"
#include "Headers.h"
#include "Langue.h"
#include "Pgn.h"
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

TPartieLue TPartieLue::Depuis(const TPartie& partie)
{
    TPartieLue lue;
    lue.Balises = partie.Headers;
    lue.Ligne = partie.Ligne();
    lue.DemiCoupsGardes = static_cast<int>(partie.Ligne().Coups.size());
    lue.Resultat = partie.ResultatLu();
    return lue;
}

namespace {

// A comment in braces; one holding a closing brace runs to the end of its line instead.
QString Commentaire(const QString& texte)
{
    if (texte.contains(u'}'))
        return u';' + QString(texte).replace(u'\n', u' ') + u'\n';
    return u'{' + texte + u'}';
}

// The comments before a move, each followed by a blank.
QString Avant(const TNoeudCoup* noeud)
{
    QString texte;
    if (noeud)
        for (const QString& c : noeud->CommentairesAvant)
            texte += Commentaire(c) + u' ';
    return texte;
}

QString Variante(const TLigneCoups& ligne, const TLangue& langue, int numero, bool blanc);

// A read move marked as mate keeps its mark where the writer marks every check "+".
QString AvecMarqueLue(QString coup, const TNoeudCoup* noeud)
{
    if (noeud && noeud->Echec == QLatin1String("#") && coup.endsWith(u'+'))
        coup.back() = u'#';
    return coup;
}

// What follows a move: its glyphs, its comments and the variations played instead of it.
// True in numeroter when the other side's next move needs its number again.
QString Apres(const TNoeudCoup* noeud, const TLangue& langue, int numero, bool blanc, bool& numeroter)
{
    numeroter = false;
    if (!noeud)
        return {};
    QString texte;
    for (const int nag : noeud->Nags)
        texte += QStringLiteral(" $") + QString::number(nag);
    for (const QString& c : noeud->CommentairesApres)
        texte += u' ' + Commentaire(c);
    for (const TLigneCoups& variante : noeud->Variantes)
        texte += u' ' + Variante(variante, langue, numero, blanc);
    numeroter = !noeud->CommentairesApres.isEmpty() || !noeud->Variantes.empty();
    return texte;
}

QString Fin(const TLigneCoups& ligne)
{
    QString texte;
    for (const QString& c : ligne.CommentairesFin)
        texte += u' ' + Commentaire(c);
    return texte;
}

// A variation as read, its moves in the language's letters, numbered from the move it
// replaces.
QString Variante(const TLigneCoups& ligne, const TLangue& langue, int numero, bool blanc)
{
    QString texte = QStringLiteral("(");
    bool numeroter = true;
    for (const TNoeudCoup& noeud : ligne.Coups) {
        if (texte.size() > 1)
            texte += u' ';
        texte += Avant(&noeud);
        if (blanc)
            texte += QString::number(numero) + QStringLiteral(". ");
        else if (numeroter || !noeud.CommentairesAvant.isEmpty())
            texte += QString::number(numero) + QStringLiteral("... ");
        texte += NotationLue(noeud, langue);
        texte += Apres(&noeud, langue, numero, blanc, numeroter);
        if (!blanc)
            ++numero;
        blanc = !blanc;
    }
    texte += Fin(ligne);
    return texte + u')';
}

} // namespace

QString TexteDesCoups(const TChessGame& partie, const TLangue& langue, const TPartieLue* lue,
    const THorlogesDemiCoups* horloges)
{
    TNotateur notateur(partie, langue);
    QString texte;
    const int premier = partie.FirstMove();
    const int dernier = partie.CurrentMove();
    int ecrits = 0; // half-moves written
    const auto noeud = [lue, &ecrits]() -> const TNoeudCoup* {
        if (!lue || ecrits >= lue->DemiCoupsGardes || ecrits >= static_cast<int>(lue->Ligne.Coups.size()))
            return nullptr;
        return &lue->Ligne.Coups[static_cast<std::size_t>(ecrits)];
    };
    // The half-move's annotations with its clock, when one is given for it.
    TNoeudCoup avecHorloge;
    const auto annotations = [&](const TNoeudCoup* n) -> const TNoeudCoup* {
        if (!horloges || ecrits >= static_cast<int>(horloges->size()))
            return n;
        const std::optional<std::int64_t>& horloge = (*horloges)[static_cast<std::size_t>(ecrits)];
        if (!horloge)
            return n;
        avecHorloge = n ? *n : TNoeudCoup();
        avecHorloge.CommentairesApres = CommentairesAvecClk(avecHorloge.CommentairesApres, *horloge);
        return &avecHorloge;
    };
    bool numeroter = false; // Black's next move needs its number again
    for (int numero = premier; numero <= dernier; ++numero) {
        if (numero > premier)
            texte += u' ';
        if (numero % 8 == 0 && numero > premier)
            texte += u'\n';
        const MoveInfo blanc = partie.GetMoveInfo(numero, true);
        const MoveInfo noir = partie.GetMoveInfo(numero, false);
        if (blanc.OldSq == None) {
            // A game set up with Black to move begins "12..." and Black's move.
            if (numero == premier && !partie.FirstWhite() && noir.OldSq != None) {
                const TNoeudCoup* n = annotations(noeud());
                texte += Avant(n) + QString::number(numero) + QStringLiteral("...")
                    + AvecMarqueLue(notateur.DemiCoup(numero, false, noir.OldSq, noir.NewSq), n);
                texte += Apres(n, langue, numero, false, numeroter);
                ++ecrits;
            }
            continue;
        }
        const TNoeudCoup* n = annotations(noeud());
        texte += Avant(n) + QString::number(numero) + u'.';
        texte += AvecMarqueLue(notateur.DemiCoup(numero, true, blanc.OldSq, blanc.NewSq), n);
        texte += Apres(n, langue, numero, true, numeroter);
        ++ecrits;
        if (noir.OldSq != None) {
            n = annotations(noeud());
            const QString avant = Avant(n);
            if (numeroter || !avant.isEmpty())
                texte += u' ' + avant + QString::number(numero) + QStringLiteral("...");
            texte += AvecMarqueLue(notateur.DemiCoup(numero, false, noir.OldSq, noir.NewSq), n);
            texte += Apres(n, langue, numero, false, numeroter);
            ++ecrits;
        }
    }
    // The read game's last comments, when the game still ends where it ended.
    if (lue && ecrits == lue->DemiCoupsGardes && ecrits == static_cast<int>(lue->Ligne.Coups.size())) {
        const QString fin = Fin(lue->Ligne);
        texte += texte.isEmpty() ? fin.mid(1) : fin;
    }
    return texte;
}

QString TexteVariante(const TLigneCoups& variante, const TLangue& langue, int numero, bool blanc)
{
    return Variante(variante, langue, numero, blanc);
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

namespace {

const char* const kBalisesStandard[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};

bool EstStandard(const QString& nom)
{
    for (const char* standard : kBalisesStandard)
        if (nom.compare(QLatin1String(standard), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool EstNommee(const QString& nom, const char* autre)
{
    return nom.compare(QLatin1String(autre), Qt::CaseInsensitive) == 0;
}

// The set-up position as written: always six valid fields, however the file wrote it.
QString FenEcrite(const QString& lue)
{
    TPositionDepart position;
    return LireFen(lue.trimmed().toStdString(), position) ? QString::fromStdString(EcrireFen(position)) : lue;
}

QString BaliseLue(const QString& nom, const QString& valeur)
{
    return QStringLiteral("[") + nom + QStringLiteral(" \"") + valeur + QStringLiteral("\"]");
}

// The time control's tags, when the record has one.
QStringList BalisesCadence(const TInfosEnregistrement& infos)
{
    QStringList lignes;
    if (infos.Cadence)
        for (const auto& [nom, valeur] : BalisesDeCadence(*infos.Cadence))
            lignes << BaliseLue(nom, valeur);
    return lignes;
}

} // namespace

QStringList LignesEnregistrement(
    const TChessGame& partie, const TInfosEnregistrement& infos, const TLangue& langue, const TPartieLue* lue)
{
    const QString date = DatePgnDepuisLibelle(infos.DateDepart);
    const QString resultat = ResultatPgn(infos.Resultat);
    if (lue && lue->DuFichier) {
        // A loaded game keeps its tags; what the program knows of the game replaces the
        // values it shows and counts.
        const THeaders& balises = lue->Balises;
        const QString site = balises.Site().isEmpty() ? QStringLiteral("?") : balises.Site();
        QStringList lignes {Balise("Event", infos.Titre), Balise("Site", site), Balise("Date", date),
            Balise("Round", infos.Manche), Balise("White", infos.NomBlancs), Balise("Black", infos.NomNoirs),
            Balise("Result", resultat)};
        for (int i = 0; i < balises.Count(); ++i) {
            const QString nom = balises.NomEcrit(i);
            if (EstStandard(nom) || EstNommee(nom, "NbConseils") || EstNommee(nom, "DureeBlancs")
                || EstNommee(nom, "DureeNoirs") || EstNommee(nom, "SetUp") || EstNommee(nom, "FEN")
                || (infos.Cadence && EstBaliseDeCadence(nom)))
                continue;
            lignes << BaliseLue(nom, balises.Valeur(i));
        }
        lignes << Balise("NbConseils", QString::number(infos.NbConseils))
               << Balise("DureeBlancs", TexteDuree(infos.DureeBlancs))
               << Balise("DureeNoirs", TexteDuree(infos.DureeNoirs)) << BalisesCadence(infos);
        if (partie.StartsFromSetUp())
            lignes << Balise("SetUp", QStringLiteral("1"))
                   << Balise("FEN", QString::fromStdString(EcrireFen(partie.StartPosition())));
        lignes << QString() << TexteDesCoups(partie, langue, lue, &infos.Horloges) + u' ' + resultat;
        return lignes;
    }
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
    lignes << BalisesCadence(infos);
    // A game from a set-up position says where it started.
    if (partie.StartsFromSetUp()) {
        TPositionDepart depart = partie.StartPosition();
        depart.HalfMoveClock = infos.DemiCoupsAvantDepart;
        lignes << Balise("SetUp", QStringLiteral("1"))
               << Balise("FEN", QString::fromStdString(EcrireFen(depart)));
    }
    lignes << QString() << TexteDesCoups(partie, langue, lue, &infos.Horloges) + u' ' + resultat;
    return lignes;
}

QStringList LignesPartieLue(const TChessGame& partie, const TPartieLue& lue, const TLangue& langue)
{
    const THeaders& balises = lue.Balises;
    QStringList lignes;
    // The seven standard tags first, those the game has, then the others in their order.
    for (const char* standard : kBalisesStandard)
        for (int i = 0; i < balises.Count(); ++i)
            if (EstNommee(balises.NomEcrit(i), standard))
                lignes << BaliseLue(balises.NomEcrit(i), balises.Valeur(i));
    for (int i = 0; i < balises.Count(); ++i) {
        const QString nom = balises.NomEcrit(i);
        if (EstStandard(nom))
            continue;
        lignes << BaliseLue(nom, EstNommee(nom, "FEN") ? FenEcrite(balises.Valeur(i)) : balises.Valeur(i));
    }
    QString resultat = lue.Resultat;
    if (resultat.isEmpty())
        resultat = ResultatPgn(balises.Result());
    lignes << QString() << TexteDesCoups(partie, langue, &lue) + u' ' + resultat;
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
    int indexLangue, TModeEnregistrement mode, const TPartieLue* lue)
{
    const TLangue& langue = LangueSelonIndex(indexLangue);
    EcrireLignes(nomFichier, LignesEnregistrement(partie, infos, langue, lue), mode);
}

} // namespace dorvalex
