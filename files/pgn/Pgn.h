#pragma once

#include "Headers.h"
#include "LigneCoups.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dorvalex {

class TLangue;
class TSourcePgn;

// One full move; CoupNoir stays empty when Black's half-move is missing.
struct TCoup
{
    TDemiCoup CoupBlanc;
    TDemiCoup CoupNoir;
};

// One game of a file: its tags, its raw move text, and its moves once parsed.
// Called with each half-move as soon as it is parsed (true for White's); what it throws
// ends the parse there, the half-moves parsed so far staying in the game.
using TApresDemiCoup = std::function<void(const TDemiCoup& demiCoup, bool blanc)>;

class TPartie
{
public:
    THeaders Headers;

    // The raw move text: from the first "1." that does not follow a double quote to the end
    // of the game's lines, each line ending in CR LF; empty when there is none. A game read
    // from a file cuts it out of the file's bytes when asked.
    QString TexteCoups() const;
    void SetTexteCoups(const QString& texte);

    int NombreCoups() const { return static_cast<int>(FCoups.size()); }
    const TCoup& Coup(int index) const { return FCoups.at(static_cast<std::size_t>(index)); }
    TCoup& Coup(int index) { return FCoups.at(static_cast<std::size_t>(index)); }
    const std::vector<TCoup>& Coups() const { return FCoups; }
    // Appends a full move with two empty half-moves (references to earlier ones may move).
    TCoup& AjouterCoup();
    // Frees the moves and their annotations (their room too: a converted database must not
    // keep them all).
    void ViderCoups();

    // The main line as parsed with its comments, glyphs and variations: its half-moves are
    // those of Coups, in order (White's and Black's of each full move).
    const TLigneCoups& Ligne() const { return FLigne; }
    TLigneCoups& Ligne() { return FLigne; }
    // The result that ends the move text ("1-0", "0-1", "1/2-1/2", "*"), empty when none.
    const QString& ResultatLu() const { return FResultatLu; }
    void SetResultatLu(const QString& resultat) { FResultatLu = resultat; }
    // Words of the move text that were neither moves, move numbers nor results.
    int MotsIgnores() const { return FMotsIgnores; }
    void SetMotsIgnores(int nombre) { FMotsIgnores = nombre; }

    // The game's lines as they stand in the file (for a game read from a file), each
    // ending in CR LF.
    QString TexteBrut() const;

    // For the reader: the game is the bytes [debut, fin) of the source.
    void SetBloc(std::shared_ptr<const TSourcePgn> source, qsizetype debut, qsizetype fin);

private:
    std::vector<TCoup> FCoups;
    TLigneCoups FLigne;
    QString FResultatLu;
    int FMotsIgnores = 0;
    std::shared_ptr<const TSourcePgn> FSource;
    qsizetype FDebut = 0;
    qsizetype FFin = 0;
    std::optional<QString> FTexteCoups; // set by SetTexteCoups
};

// The games of one file. Reading splits the file into games and reads their tags; the
// moves of a game are parsed only when asked for (AnalyserCoups), in a chosen language.
class TPGN
{
public:
    int NombreParties() const { return static_cast<int>(FParties.size()); }
    // The game at an index (0 for the file's first game).
    TPartie& Partie(int index) { return *FParties.at(static_cast<std::size_t>(index)); }
    const TPartie& Partie(int index) const { return *FParties.at(static_cast<std::size_t>(index)); }
    TPartie& AjouterPartie();
    void ViderParties();

    // Appends the games of a file (the caller empties the list first if it wants to).
    // Throws TErreurFichier when the file cannot be read; games read before stay.
    void LireFichier(const QString& nomFichier);
    // The same for a file's bytes already in memory.
    void LireDonnees(QByteArray octets);

    // Parses the moves of the game at an index in the language at a list index (0 English,
    // 1 French, 2 Spanish, 3 German), replacing what an earlier call found. Throws
    // TErreurFichier for an invalid language (nothing changes) or game index.
    void AnalyserCoups(int indexPartie, int indexLangue, const TApresDemiCoup& apres = {});

    // The language of the last AnalyserCoups call, or null.
    const TLangue* LangueCourante() const { return FLangueCourante; }

    // Raised after each game read: the line at which the next game starts (or the last
    // line's index when the game ran to the end), and the last line's index.
    std::function<void(qint64 ligne, qint64 derniereLigne)> OnProgression;

private:
    std::vector<std::unique_ptr<TPartie>> FParties;
    const TLangue* FLangueCourante = nullptr;
};

// Reads one half-move written alone ("Cf3", "exd5", "e8=D", "O-O") with the pattern of the
// move text in one language's letters; marks of check and comments are not read here.
// False, with demiCoup unchanged, when the text is not exactly one half-move.
bool LireDemiCoup(const QString& texte, const TLangue& langue, bool blanc, TDemiCoup& demiCoup);

// Fills a game's moves from its raw move text, read with one language's letters.
void AnalyserTexteCoups(TPartie& partie, const TLangue& langue, const TApresDemiCoup& apres = {});

} // namespace dorvalex
