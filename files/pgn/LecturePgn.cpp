// Reading a file: splitting it into games, and each game's tags. This runs over whole
// databases, so it scans the bytes by hand; the results are those of the patterns given
// in the comments, which the move parser and the tests use as they stand.
#include "ErreurFichier.h"
#include "Fichiers.h"
#include "Pgn.h"
#include "SourcePgn.h"

#include <cstring>

namespace dorvalex {

namespace {

// A line whose first eight characters are these starts a game even inside an unclosed
// comment of the game before: one broken comment must not hide the rest of a database.
constexpr char kDebutPartie[] = "[Event \"";
constexpr qsizetype kLongueurDebutPartie = 8;

struct TLigne
{
    qsizetype Debut = 0;
    qsizetype Fin = 0; // the line break (or the end of the text)
    qsizetype Suivante = 0; // where the next line starts
};

// The lines of a text: a line ends at CR, at LF or at CR LF, and a final line break does
// not start an empty line.
class TLignes
{
public:
    TLignes(const char* donnees, qsizetype taille)
        : FDonnees(donnees)
        , FTaille(taille)
    { }

    bool Suivante(TLigne& ligne)
    {
        if (FPosition >= FTaille)
            return false;
        // The next CR and the next LF are each looked for again only once passed: every
        // byte is scanned once for each, whatever the line ends of the file.
        if (FProchainLf < FPosition)
            FProchainLf = Chercher('\n');
        if (FProchainCr < FPosition)
            FProchainCr = Chercher('\r');
        ligne.Debut = FPosition;
        if (FProchainCr < FProchainLf) {
            ligne.Fin = FProchainCr;
            const bool crLf = FProchainCr + 1 == FProchainLf && FProchainLf < FTaille;
            ligne.Suivante = FProchainCr + (crLf ? 2 : 1);
        } else {
            ligne.Fin = FProchainLf;
            ligne.Suivante = FProchainLf < FTaille ? FProchainLf + 1 : FTaille;
        }
        FPosition = ligne.Suivante;
        return true;
    }

private:
    const char* FDonnees;
    qsizetype FTaille;
    // The next c from the current position, or the end of the text.
    qsizetype Chercher(char c) const
    {
        const void* trouve
            = std::memchr(FDonnees + FPosition, c, static_cast<std::size_t>(FTaille - FPosition));
        return trouve ? static_cast<const char*>(trouve) - FDonnees : FTaille;
    }

    qsizetype FPosition = 0;
    qsizetype FProchainLf = -1;
    qsizetype FProchainCr = -1;
};

qint64 CompterLignes(const char* donnees, qsizetype taille)
{
    TLignes lignes(donnees, taille);
    TLigne ligne;
    qint64 nombre = 0;
    while (lignes.Suivante(ligne))
        ++nombre;
    return nombre;
}

bool EstDebutPartie(const char* donnees, const TLigne& ligne)
{
    return ligne.Fin - ligne.Debut >= kLongueurDebutPartie
        && std::memcmp(donnees + ligne.Debut, kDebutPartie, kLongueurDebutPartie) == 0;
}

// A tag line begins with "[" (a line of the move text never does, but inside a comment).
bool EstLigneBalise(const char* donnees, const TLigne& ligne)
{
    return ligne.Fin > ligne.Debut && donnees[ligne.Debut] == '[';
}

// Blank lines and "%" escape lines are neither tags nor move text.
bool EstNeutre(const char* donnees, const TLigne& ligne)
{
    if (ligne.Fin > ligne.Debut && donnees[ligne.Debut] == '%')
        return true;
    for (qsizetype i = ligne.Debut; i < ligne.Fin; ++i)
        if (donnees[i] != ' ' && donnees[i] != '\t')
            return false;
    return true;
}

// Follows the brace comments of a move-text line: whether one is still open at its end.
// A ";" outside braces makes the rest of the line a comment.
bool CommentaireOuvertApres(const char* p, const char* fin, bool ouvert)
{
    // Each byte is scanned once for each of the three characters, however many comments
    // the line holds.
    const auto chercher = [fin](const char* depuis, char c) {
        const auto* trouve
            = static_cast<const char*>(std::memchr(depuis, c, static_cast<std::size_t>(fin - depuis)));
        return trouve ? trouve : fin;
    };
    const char* pointVirgule = nullptr;
    for (;;) {
        if (ouvert) {
            const char* ferme = chercher(p, '}');
            if (ferme == fin)
                return true;
            ouvert = false;
            p = ferme + 1;
            continue;
        }
        const char* accolade = chercher(p, '{');
        if (!pointVirgule || pointVirgule < p)
            pointVirgule = chercher(p, ';');
        if (pointVirgule < accolade || accolade == fin)
            return false;
        ouvert = true;
        p = accolade + 1;
    }
}

// The last c in [debut, fin), or null.
const char* DernierDans(const char* debut, const char* fin, char c)
{
    for (const char* p = fin; p > debut;)
        if (*--p == c)
            return p;
    return nullptr;
}

// A tag line is any line matching ([\[])(.*)(")(.*)(")(.*)([\]]): from the first "[",
// the name runs to the second-to-last and the value to the last double quote that stand
// before the last "]". The name loses its blanks and is upper-cased; the value is stored
// as it stands, an empty value removing the tag.
void LireBalise(THeaders& balises, const std::shared_ptr<const TSourcePgn>& source, const TLigne& ligne)
{
    const char* donnees = source->Donnees();
    const char* debut = donnees + ligne.Debut;
    const char* fin = donnees + ligne.Fin;
    const auto* crochet
        = static_cast<const char*>(std::memchr(debut, '[', static_cast<std::size_t>(fin - debut)));
    if (!crochet)
        return;
    const char* apres = crochet + 1;
    // Most lines with a bracket and no double quote are move lines with clock comments.
    if (!std::memchr(apres, '"', static_cast<std::size_t>(fin - apres)))
        return;
    const char* fermant = DernierDans(apres, fin, ']');
    if (!fermant)
        return;
    const char* guillemet2 = DernierDans(apres, fermant, '"');
    if (!guillemet2)
        return;
    const char* guillemet1 = DernierDans(apres, guillemet2, '"');
    if (!guillemet1)
        return;
    balises.SetHeaderSource(
        source, apres - donnees, guillemet1 - apres, guillemet1 + 1 - donnees, guillemet2 - guillemet1 - 1);
}

} // namespace

// --- TPartie -------------------------------------------------------------------------------

void TPartie::SetBloc(std::shared_ptr<const TSourcePgn> source, qsizetype debut, qsizetype fin)
{
    FSource = std::move(source);
    FDebut = debut;
    FFin = fin;
}

QString TPartie::TexteBrut() const
{
    if (!FSource)
        return {};
    QString texte;
    texte.reserve(FFin - FDebut + 64);
    for (const QString& ligne : DecouperLignes(FSource->Decoder(FDebut, FFin - FDebut))) {
        texte += ligne;
        texte += QLatin1String("\r\n");
    }
    return texte;
}

QString TPartie::TexteCoups() const
{
    if (FTexteCoups)
        return *FTexteCoups;
    // The move text is what follows the tag lines (blank and "%" lines among them).
    const QStringList lignes = DecouperLignes(TexteBrut());
    qsizetype premiere = 0;
    while (premiere < lignes.size()) {
        const QString& ligne = lignes.at(premiere);
        if (!ligne.trimmed().isEmpty() && !ligne.startsWith(u'[') && !ligne.startsWith(u'%'))
            break;
        ++premiere;
    }
    QString section;
    for (qsizetype i = premiere; i < lignes.size(); ++i) {
        section += lignes.at(i);
        section += QLatin1String("\r\n");
    }
    return section;
}

void TPartie::SetTexteCoups(const QString& texte)
{
    FTexteCoups = texte;
}

void TPartie::ViderCoups()
{
    std::vector<TCoup>().swap(FCoups);
    FLigne = TLigneCoups();
    FResultatLu.clear();
    FMotsIgnores = 0;
}

TCoup& TPartie::AjouterCoup()
{
    return FCoups.emplace_back();
}

// --- TPGN ------------------------------------------------------------------------------------

TPartie& TPGN::AjouterPartie()
{
    FParties.push_back(std::make_unique<TPartie>());
    return *FParties.back();
}

void TPGN::ViderParties()
{
    FParties.clear();
}

void TPGN::LireFichier(const QString& nomFichier)
{
    LireDonnees(LireOctetsFichier(nomFichier));
}

void TPGN::LireDonnees(QByteArray octets)
{
    const auto source = std::make_shared<const TSourcePgn>(std::move(octets));
    const char* donnees = source->Donnees();
    const qsizetype taille = source->Taille();
    if (taille == 0)
        return; // no line, no game

    // The last line's index is only needed to report progress.
    const qint64 derniere = OnProgression ? CompterLignes(donnees, taille) - 1 : -1;

    // A game starts at the file's first tag line, and at the first tag line after a move
    // text; the lines before the first tag line are no game's. Their brace comments are
    // followed all the same: a file of one game without tags may hold a comment with lines
    // that look like tags (the converter writes such a game as it read it).
    TLignes lignes(donnees, taille);
    TLigne ligne;
    qint64 index = -1;
    TPartie* partie = nullptr;
    qsizetype debutBloc = 0;
    bool debutTrouve = false;
    bool texteVu = false; // the current game's move text has begun
    bool commentaire = false; // a brace comment of the move text is open
    int nombreBalises = 12; // tags of the game before, to size the next one's store
    while (lignes.Suivante(ligne)) {
        ++index;
        const bool balise
            = EstLigneBalise(donnees, ligne) && (!commentaire || EstDebutPartie(donnees, ligne));
        if (balise) {
            if (!partie || texteVu) {
                if (partie) {
                    partie->SetBloc(source, debutBloc, ligne.Debut);
                    if (OnProgression)
                        OnProgression(index, derniere);
                    // A start line that is the file's last line starts no game (the first excepted).
                    if (ligne.Suivante >= taille) {
                        partie = nullptr;
                        break;
                    }
                    nombreBalises = partie->Headers.Count() + 1;
                }
                debutTrouve = true;
                partie = &AjouterPartie();
                partie->Headers.Reserver(nombreBalises);
                debutBloc = ligne.Debut;
                texteVu = false;
                commentaire = false;
            }
            LireBalise(partie->Headers, source, ligne);
        } else if (texteVu || !EstNeutre(donnees, ligne)) {
            texteVu = true;
            commentaire = CommentaireOuvertApres(donnees + ligne.Debut, donnees + ligne.Fin, commentaire);
        }
    }

    if (!debutTrouve) {
        // No tag line at all: the whole file is one game, without tags.
        partie = &AjouterPartie();
        debutBloc = 0;
    }
    if (partie) {
        partie->SetBloc(source, debutBloc, taille);
        if (OnProgression)
            OnProgression(derniere, derniere);
    }
}

} // namespace dorvalex
