/*
 * Builds a table of named positions by replaying opening lines on a board, then names a board or a
 * game by looking its positions up. The two readers cut their input into entries and hand them to
 * Ajouter, which alone fills the openings and their indexes. Table lines, boards and history slots
 * all get their keys from CleEco, so equal positions meet whatever the source. Lookups return
 * pointers into the table's own vector, good only while the table lives and is not added to.
 */
#include "TableEco.h"

#include "ChessGame.h"
#include "CoupCharge.h"
#include "ErreurFichier.h"
#include "Langue.h"
#include "Pgn.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace dorvalex {

namespace {

// Thrown from the reader's handler to stop reading a game's moves once no later position can
// be in the table.
struct TAssezLu
{ };

// Half-moves a game may go off every line of the table and still be followed, to find a
// transposition into another line.
constexpr int kDemiCoupsHorsLignes = 4;

std::uint64_t Empreinte(const std::string& cle)
{
    // std::hash may give other values in another build or run, so these numbers must stay in
    // memory.
    return std::hash<std::string> {}(cle);
}

std::string CleDuPlateau(const TChessGame& plateau)
{
    return CleEco(plateau.Position(), plateau.WhiteToMove(), plateau.CastlingAllowed(), plateau.EnPassant());
}

// The names of Scid's table start in lower case ("défense sicilienne").
QString AvecMajuscule(QString nom)
{
    if (!nom.isEmpty())
        nom[0] = nom.at(0).toUpper();
    return nom;
}

} // namespace

std::string CleEco(const std::string& placement, bool blancsAuTrait, CastleSet roques, Square enPassant)
{
    // A pawn that just moved two steps leaves an en passant square whether or not a pawn can
    // take there; only a possible capture makes the position different.
    bool priseEnPassant = false;
    // After a double step of the d-pawn with White to move, c5 and e5 are searched for a 'P'.
    // Squares count from 1 and the placement from 0, hence the - 1 below; None drops the neighbour
    // off the board's edge.
    if (enPassant != None && placement.size() >= 64) {
        const int rangPreneur = blancsAuTrait ? 5 : 4;
        const char preneur = blancsAuTrait ? 'P' : 'p';
        for (const int colonne : {FileOf(enPassant) - 1, FileOf(enPassant) + 1}) {
            const Square depart = SquareOf(colonne, rangPreneur);
            if (depart != None && placement[static_cast<std::size_t>(depart - 1)] == preneur)
                priseEnPassant = true;
        }
    }
    // With a full placement the key has 67 characters: 64 squares, side, castling rights, en
    // passant. '-' sorts below '0', so it can't be mistaken for a square.
    std::string cle = placement.substr(0, 64);
    cle += blancsAuTrait ? 'w' : 'b';
    cle += static_cast<char>('0' + roques.Bits());
    cle += priseEnPassant ? static_cast<char>('0' + enPassant) : '-';
    return cle;
}

TTableEco TTableEco::LireScid(const QByteArray& octets)
{
    TTableEco table;
    QStringDecoder decodeur("windows-1252");
    // The Latin-1 fallback differs from Windows-1252 only for bytes 0x80 to 0x9F; accented letters
    // such as é (0xE9) come out the same.
    const QString texte = decodeur.isValid() ? decodeur.decode(octets) : QString::fromLatin1(octets);
    // Code, name in double quotes, moves.
    static const QRegularExpression kEntree(QStringLiteral("^([A-E]\\d\\d)\\S*\\s+\"([^\"]*)\"\\s*(.*)$"));
    for (const QString& brute : texte.split(u'\n')) {
        const QString ligne = brute.trimmed();
        if (ligne.isEmpty() || ligne.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch m = kEntree.match(ligne);
        if (!m.hasMatch()) {
            // Ajouter counts the entries it receives; this line never reaches it, so it is counted
            // here.
            ++table.FEntrees;
            table.FRefus.push_back(QStringLiteral("Ligne illisible : %1").arg(ligne));
            continue;
        }
        table.Ajouter(m.captured(1), AvecMajuscule(m.captured(2).trimmed()), m.captured(3));
    }
    return table;
}

TTableEco TTableEco::LirePgn(const QByteArray& octets)
{
    TTableEco table;
    TPGN pgn;
    try {
        pgn.LireDonnees(octets);
    } catch (const TErreurFichier& erreur) {
        // A failed read is noted without counting an entry, and the games pgn holds by then are
        // still added.
        table.FRefus.push_back(erreur.Message());
    }
    for (int i = 0; i < pgn.NombreParties(); ++i) {
        const TPartie& partie = pgn.Partie(i);
        QString nom = partie.Headers.GetHeader(QStringLiteral("Opening")).trimmed();
        const QString variante = partie.Headers.GetHeader(QStringLiteral("Variation")).trimmed();
        if (!variante.isEmpty())
            nom += QStringLiteral(", ") + variante;
        // Three characters keep the code in the form LireScid captures, where "A04/11" gives
        // "A04".
        table.Ajouter(partie.Headers.ECO().trimmed().left(3), nom, partie.TexteCoups());
    }
    return table;
}

TTableEco TTableEco::LireFichier(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    const QByteArray octets = fichier.readAll();
    return chemin.endsWith(QLatin1String(".pgn"), Qt::CaseInsensitive) ? LirePgn(octets) : LireScid(octets);
}

// Replays the whole line before storing any position, so a refused entry leaves only its count and
// its message.
void TTableEco::Ajouter(const QString& code, const QString& nom, const QString& coups)
{
    ++FEntrees;
    TChessGame plateau;
    TPartie partie;
    partie.SetTexteCoups(coups);
    int demiCoups = 0;
    std::vector<std::uint64_t> ligne;
    try {
        AnalyserTexteCoups(partie, LangueAnglais(), [&](const TDemiCoup& demiCoup, bool) {
            JouerDemiCoup(plateau, demiCoup, plateau.WhiteToMove());
            ligne.push_back(Empreinte(CleDuPlateau(plateau)));
            ++demiCoups;
        });
    } catch (const TErreurFichier& erreur) {
        FRefus.push_back(QStringLiteral("%1 %2 : %3").arg(code, nom, erreur.Message().simplified()));
        return;
    }
    if (partie.MotsIgnores() > 0 || demiCoups == 0) {
        FRefus.push_back(QStringLiteral("%1 %2 : coups illisibles").arg(code, nom));
        return;
    }
    // Done before the duplicate test: a line ending on a known position still adds its own path,
    // which games may follow.
    FSurLesLignes.insert(ligne.begin(), ligne.end());
    // The size before push_back is the index the new opening will take, so the two steps must stay
    // in this order.
    const auto [place, nouvelle] = FPositions.try_emplace(CleDuPlateau(plateau), FOuvertures.size());
    if (!nouvelle)
        return;
    FOuvertures.push_back(TOuverture {code, nom});
    FDemiCoupsMax = std::max(FDemiCoupsMax, demiCoups);
    const auto code_ = FCodes.constFind(code);
    // The strict comparison keeps the first entry on a tie: for lines of 4, 2 and 2 half-moves,
    // the second names the code.
    if (code_ == FCodes.cend() || demiCoups < code_->first)
        FCodes.insert(code, {demiCoups, place->second});
}

const TOuverture* TTableEco::Chercher(const std::string& cle) const
{
    const auto trouvee = FPositions.find(cle);
    return trouvee == FPositions.end() ? nullptr : &FOuvertures[trouvee->second];
}

const TOuverture* TTableEco::OuvertureDe(const TChessGame& partie) const
{
    if (EstVide())
        return nullptr;
    if (const TOuverture* ouverture = Chercher(CleDuPlateau(partie)))
        return ouverture;
    // The history's slots hold the positions the earlier half-moves were played from.
    int coup = partie.CurrentMove();
    bool blancs = partie.WhiteToMove();
    // Steps back one half-move per turn. With White to move at move 3, it visits Black's slot of
    // move 2, White's of move 2, then Black's and White's of move 1.
    while (coup > partie.FirstMove() || (coup == partie.FirstMove() && blancs != partie.FirstWhite())) {
        if (blancs)
            --coup;
        blancs = !blancs;
        const MoveInfo slot = partie.GetMoveInfo(coup, blancs);
        if (slot.Position.size() < 64)
            return nullptr;
        if (const TOuverture* ouverture
            = Chercher(CleEco(slot.Position, blancs, slot.Castling, slot.EnPassant)))
            return ouverture;
    }
    return nullptr;
}

const TOuverture* TTableEco::OuvertureDePartie(const TPartie& partie) const
{
    if (EstVide())
        return nullptr;
    TChessGame plateau;
    TPartie copie;
    // The parser clears and refills the moves of the game it is given, so it works on a copy
    // holding just the text.
    copie.SetTexteCoups(partie.TexteCoups());
    const TOuverture* trouvee = nullptr;
    int demiCoups = 0;
    int horsLignes = 0;
    try {
        PreparerDepart(plateau, partie.Headers);
        // The starting position counts too, and stays the answer if no later one is found.
        trouvee = Chercher(CleDuPlateau(plateau));
        AnalyserTexteCoups(copie, LangueAnglais(), [&](const TDemiCoup& demiCoup, bool) {
            JouerDemiCoup(plateau, demiCoup, plateau.WhiteToMove());
            const std::string cle = CleDuPlateau(plateau);
            if (const TOuverture* ouverture = Chercher(cle))
                trouvee = ouverture;
            // Any position on a line resets the count; the fifth in a row off the lines ends the
            // replay. The lookup above comes first, so the position that stops the reading can
            // still give the name.
            horsLignes = FSurLesLignes.count(Empreinte(cle)) != 0 ? 0 : horsLignes + 1;
            if (horsLignes > kDemiCoupsHorsLignes || ++demiCoups >= FDemiCoupsMax)
                throw TAssezLu {};
        });
    } catch (const TAssezLu&) {
    } catch (const TErreurFichier&) {
        // The positions up to the move that could not be played still count.
    }
    return trouvee;
}

QString TTableEco::NomDuCode(const QString& code) const
{
    const auto trouve = FCodes.constFind(code);
    // FCodes holds an index rather than a pointer, since the vector moves its elements as it
    // grows.
    return trouve == FCodes.cend() ? QString() : FOuvertures[trouve->second].Nom;
}

} // namespace dorvalex
