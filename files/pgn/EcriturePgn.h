#pragma once

#include "ChessGame.h"
#include "Headers.h"
#include "LigneCoups.h"
#include "PendulePgn.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dorvalex {

class TLangue;
class TPartie;

// What a game record holds besides the moves.
struct TInfosEnregistrement
{
    QString Titre; // "Event"
    QString Manche; // "Round"
    QString DateDepart; // the game's start date as the clocks show it, dd/mm/yyyy
    QString NomBlancs; // "White"
    QString NomNoirs; // "Black"
    QString Resultat = QStringLiteral("*"); // "1-0", "0-1", "1/2-1/2" or "*"
    int NbConseils = 0; // hints asked during the game
    qint64 DureeBlancs = 0; // White's thinking time, in milliseconds
    qint64 DureeNoirs = 0; // Black's thinking time, in milliseconds
    // Half-moves without a capture or pawn move before a set-up game's first position.
    int DemiCoupsAvantDepart = 0;
    // The game's time control, written as its TimeControl tag(s) when set (in place of those
    // a loaded game had).
    std::optional<TCadence> Cadence;
    // The clock after each half-move (index 0: the first), written "[%clk h:mm:ss]" in the
    // comment after the move; a half-move without one, or beyond the list, is written as it
    // was read. TPendule::HorlogesJouees gives them.
    THorlogesDemiCoups Horloges;
};

enum class TModeEnregistrement
{
    Remplacer,
    Ajouter
};

// A read game's record values from its tags: Event, Date (kept when of the form
// yyyy.mm.dd, else unknown), Round, White, Black, Result ("*" when missing), and the
// program's own NbConseils, DureeBlancs and DureeNoirs (0 when missing or unreadable).
TInfosEnregistrement InfosDepuisBalises(const THeaders& balises);

// The title the Save dialog proposes: "Partie du " and the start date.
QString TitreParDefaut(const QString& dateDepart);

// What a game read from a file brings to its writing besides the moves on the board: its
// tags in their order, and its main line's comments, glyphs and variations.
struct TPartieLue
{
    THeaders Balises;
    TLigneCoups Ligne;
    // The first half-moves of the board's history that are still the read game's: the
    // annotations of these are written; moves played since are written plainly.
    int DemiCoupsGardes = 0;
    QString Resultat; // the result that ended the read move text, or empty
    // False for a game played here that only carries annotations written since (a review's):
    // it is written as a played game, with its annotations.
    bool DuFichier = true;

    // From a parsed game whose main line was replayed whole.
    static TPartieLue Depuis(const TPartie& partie);
};

// The move text of a game: every half-move of the history up to its current move number,
// replayed from the initial position on a board of its own. Every eighth move number
// starts a new line (a bare LF). With a read game, the annotations of its half-moves still
// in the history are written with them (comments, glyphs, variations in the language). With
// clocks, each half-move that has one gets its clock command (see CommentairesAvecClk).
QString TexteDesCoups(const TChessGame& partie, const TLangue& langue, const TPartieLue* lue = nullptr,
    const THorlogesDemiCoups* horloges = nullptr);

// A variation as the move text writes it, "(" to ")", its first move numbered as the move
// it replaces (move number, side).
QString TexteVariante(const TLigneCoups& variante, const TLangue& langue, int numero, bool blanc);

// One half-move of a game's history in short algebraic notation ("Cf3", "exd5", "e8=D+",
// "O-O"), written as the move text writes it; empty when the history has no such half-move.
QString NotationDuDemiCoup(const TChessGame& partie, int numero, bool blanc, const TLangue& langue);

// The record of a game: eleven tag lines (then the time control's when infos has one), an
// empty line, the move text with the result and the clocks of infos.
// A result other than "1-0", "0-1", "1/2-1/2" and "*" is written "*".
// A game loaded from a file keeps its tags in their order (its Site among them), the seven
// standard ones first with the values of infos, the program's counters added, and its
// annotations (see TexteDesCoups); a game played here keeps its annotations only.
QStringList LignesEnregistrement(const TChessGame& partie, const TInfosEnregistrement& infos,
    const TLangue& langue, const TPartieLue* lue = nullptr);

// A read game written again in another language, changing nothing else: its tags as read
// (the seven standard ones first, then the others in their order; a set-up position in six
// valid fields), its annotations, its result.
QStringList LignesPartieLue(const TChessGame& partie, const TPartieLue& lue, const TLangue& langue);

// Lines as the program's text files hold them: UTF-8, each line ending in CR LF.
QByteArray OctetsDesLignes(const QStringList& lignes);

// Writes lines to a file, each ending in CR LF, in UTF-8. Remplacer: the lines become the
// whole file. Ajouter: they follow the file's existing lines after one empty line. The file
// is replaced atomically; throws TErreurFichier (French message) when it cannot be read or
// written, the file then being left as it was.
void EcrireLignes(const QString& nomFichier, const QStringList& lignes, TModeEnregistrement mode);

// The save command without its dialogs: the language at a list index, the record, the file.
void EnregistrerPartie(const QString& nomFichier, const TChessGame& partie, const TInfosEnregistrement& infos,
    int indexLangue, TModeEnregistrement mode, const TPartieLue* lue = nullptr);

} // namespace dorvalex
