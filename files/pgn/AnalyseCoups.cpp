// Parsing the moves of one game. The move text is read once from start to end, token by
// token: comments ("{...}", and ";" to the end of the line), "%" escape lines, variations in
// parentheses to any depth, glyphs ("$n" and the suffixes "!", "?", ...), move numbers and
// results. Each word left is a half-move when the language's move pattern finds one in it.
#include "ErreurFichier.h"
#include "Langue.h"
#include "Pgn.h"

#include <QRegularExpression>

namespace dorvalex {

namespace {

void Remplir(TDemiCoup& demiCoup, const QRegularExpressionMatch& trouve, bool blanc, const TLangue& langue)
{
    const QString tout = trouve.captured(0);
    if (tout == QLatin1String("O-O-O") || tout == QLatin1String("O-O")) {
        const bool grand = tout.size() == 5;
        demiCoup.Piece = QStringLiteral("K");
        demiCoup.Roque = grand ? 2 : 1;
        demiCoup.Arrivee = demiCoup.ArriveeSelonTrait(blanc);
        return;
    }
    demiCoup.Piece = langue.PieceInterne(trouve.captured(2));
    demiCoup.Depart = trouve.captured(3);
    demiCoup.Arrivee = trouve.captured(5);
    const QString promotion = trouve.captured(6);
    if (!promotion.isEmpty())
        demiCoup.Promotion = langue.PromotionInterne(promotion.right(1));
}

bool EstBlanc(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

bool FinDeMot(QChar c)
{
    return EstBlanc(c) || c == u'{' || c == u'}' || c == u'(' || c == u')' || c == u';' || c == u'$';
}

// Comments keep their lines, each break written as one LF.
QString CommentaireNormalise(QStringView texte)
{
    QString commentaire = texte.toString();
    commentaire.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    commentaire.replace(u'\r', u'\n');
    return commentaire.trimmed();
}

class TLecteurCoups
{
public:
    TLecteurCoups(TPartie& partie, const TLangue& langue, const TApresDemiCoup& apres)
        : FPartie(partie)
        , FLangue(langue)
        , FApres(apres)
    {
        FPartie.ViderCoups();
        FPile.push_back(TNiveau {&FPartie.Ligne(), {}, false, false});
    }

    void Lire(const QString& texte)
    {
        const qsizetype taille = texte.size();
        qsizetype i = 0;
        while (i < taille) {
            const QChar c = texte.at(i);
            // A closing brace with no comment open is passed over like a blank.
            if (EstBlanc(c) || c == u'}') {
                ++i;
            } else if (c == u'{') {
                qsizetype fin = texte.indexOf(u'}', i + 1);
                if (fin < 0)
                    fin = taille;
                Commentaire(QStringView(texte).mid(i + 1, fin - i - 1));
                i = fin + 1;
            } else if (c == u';'
                || (c == u'%' && (i == 0 || texte.at(i - 1) == u'\n' || texte.at(i - 1) == u'\r'))) {
                qsizetype fin = i + 1;
                while (fin < taille && texte.at(fin) != u'\n' && texte.at(fin) != u'\r')
                    ++fin;
                if (c == u';')
                    Commentaire(QStringView(texte).mid(i + 1, fin - i - 1));
                i = fin;
            } else if (c == u'(') {
                OuvrirVariante();
                ++i;
            } else if (c == u')') {
                FermerVariante();
                ++i;
            } else if (c == u'$') {
                qsizetype fin = i + 1;
                while (fin < taille && texte.at(fin).isDigit() && fin - i < 6)
                    ++fin;
                Nag(QStringView(texte).mid(i + 1, fin - i - 1).toInt());
                i = fin;
            } else {
                qsizetype fin = i + 1;
                while (fin < taille && !FinDeMot(texte.at(fin)))
                    ++fin;
                Mot(QStringView(texte).mid(i, fin - i));
                i = fin;
            }
        }
        while (FPile.size() > 1)
            FermerVariante();
        Terminer(FPile.back());
        FPartie.SetMotsIgnores(FMotsIgnores);
    }

private:
    struct TNiveau
    {
        TLigneCoups* Ligne; // null: a variation with no move to hang on, read and dropped
        QStringList Attente; // comments for the next move
        bool ApresCoup; // the last thing read at this level was a move or its glyphs
        bool Blanc; // the side of this level's last move (of the replaced one, at first)
    };

    TNoeudCoup* Dernier()
    {
        TNiveau& niveau = FPile.back();
        if (!niveau.Ligne || niveau.Ligne->Coups.empty())
            return nullptr;
        return &niveau.Ligne->Coups.back();
    }

    void Commentaire(QStringView texte)
    {
        TNiveau& niveau = FPile.back();
        TNoeudCoup* dernier = Dernier();
        if (niveau.ApresCoup && dernier)
            dernier->CommentairesApres.append(CommentaireNormalise(texte));
        else
            niveau.Attente.append(CommentaireNormalise(texte));
    }

    void Nag(int nag)
    {
        TNoeudCoup* dernier = Dernier();
        if (nag >= 1 && nag <= 255 && dernier && dernier->Nags.size() < kNagsParCoupMax)
            dernier->Nags.push_back(nag);
    }

    void OuvrirVariante()
    {
        if (FPile.size() > static_cast<std::size_t>(kProfondeurVariantesMax))
            throw TErreurFichier(
                QStringLiteral("Le texte des coups imbrique des variantes sur plus de %1 niveaux.")
                    .arg(kProfondeurVariantesMax));
        TNiveau& niveau = FPile.back();
        TNoeudCoup* dernier = Dernier();
        niveau.ApresCoup = false;
        TLigneCoups* ligne = nullptr;
        bool blanc = niveau.Blanc;
        if (dernier) {
            dernier->Variantes.emplace_back();
            ligne = &dernier->Variantes.back();
            // The variation's first move is played by the side of the move it replaces.
            blanc = !niveau.Blanc;
        }
        FPile.push_back(TNiveau {ligne, {}, false, blanc});
    }

    void FermerVariante()
    {
        if (FPile.size() <= 1)
            return; // a closing parenthesis without its opening one
        Terminer(FPile.back());
        FPile.pop_back();
    }

    static void Terminer(TNiveau& niveau)
    {
        if (niveau.Ligne)
            niveau.Ligne->CommentairesFin += niveau.Attente;
        niveau.Attente.clear();
    }

    void Mot(QStringView mot)
    {
        static const QStringList kResultats {
            QStringLiteral("1-0"), QStringLiteral("0-1"), QStringLiteral("1/2-1/2"), QStringLiteral("*")};
        if (kResultats.contains(mot)) {
            if (FPile.size() == 1)
                FPartie.SetResultatLu(mot.toString());
            return;
        }
        // A move number ("12.", "12...", "12.Nf3") goes, and so does a word of digits alone.
        qsizetype chiffres = 0;
        while (chiffres < mot.size() && mot.at(chiffres).isDigit())
            ++chiffres;
        if (chiffres == mot.size())
            return;
        if (mot.at(chiffres) == u'.') {
            while (chiffres < mot.size() && mot.at(chiffres) == u'.')
                ++chiffres;
            mot = mot.mid(chiffres);
        } else if (mot.startsWith(u'.')) {
            while (!mot.isEmpty() && mot.at(0) == u'.')
                mot = mot.mid(1);
        }
        if (mot.isEmpty() || mot.compare(QLatin1String("e.p."), Qt::CaseInsensitive) == 0)
            return;

        // Marks of check and of appreciation after the move.
        qsizetype fin = mot.size();
        while (fin > 0 && QStringLiteral("+#!?").contains(mot.at(fin - 1)))
            --fin;
        QString echec;
        QString appreciation;
        for (const QChar m : mot.mid(fin))
            (m == u'+' || m == u'#' ? echec : appreciation) += m;
        QString coup = mot.left(fin).toString();
        if (coup.isEmpty())
            return;

        const bool blanc = FPile.back().Ligne == &FPartie.Ligne() ? FBlancPrincipal : !FPile.back().Blanc;
        TNoeudCoup noeud;
        if (coup.compare(QLatin1String("O-O-O"), Qt::CaseInsensitive) == 0)
            coup = QStringLiteral("O-O-O");
        else if (coup.compare(QLatin1String("O-O"), Qt::CaseInsensitive) == 0)
            coup = QStringLiteral("O-O");
        // The pattern wants a blank after a move; a word holding a move among other letters
        // ("Qh4xe1" in a language without Q) gives the move the pattern finds in it.
        const QRegularExpressionMatch trouve = FLangue.MotifCoup().match(coup + u' ');
        if (!trouve.hasMatch()) {
            ++FMotsIgnores;
            return;
        }
        Remplir(noeud.Demi, trouve, blanc, FLangue);
        noeud.Prise = !trouve.captured(4).isEmpty();
        noeud.Echec = echec;
        if (const int nag = NagDuSuffixe(appreciation))
            noeud.Nags.push_back(nag);
        Ajouter(std::move(noeud), blanc);
    }

    void Ajouter(TNoeudCoup noeud, bool blanc)
    {
        TNiveau& niveau = FPile.back();
        noeud.CommentairesAvant = std::move(niveau.Attente);
        niveau.Attente.clear();
        niveau.ApresCoup = true;
        niveau.Blanc = blanc;
        if (!niveau.Ligne)
            return;
        niveau.Ligne->Coups.push_back(std::move(noeud));
        if (FPile.size() > 1)
            return;
        // The main line's half-moves are the game's moves.
        const TDemiCoup& demi = niveau.Ligne->Coups.back().Demi;
        if (FBlancPrincipal)
            FPartie.AjouterCoup().CoupBlanc = demi;
        else
            FPartie.Coup(FPartie.NombreCoups() - 1).CoupNoir = demi;
        FBlancPrincipal = !FBlancPrincipal;
        if (FApres)
            FApres(demi, blanc);
    }

    TPartie& FPartie;
    const TLangue& FLangue;
    const TApresDemiCoup& FApres;
    std::vector<TNiveau> FPile;
    bool FBlancPrincipal = true;
    int FMotsIgnores = 0;
};

} // namespace

bool LireDemiCoup(const QString& texte, const TLangue& langue, bool blanc, TDemiCoup& demiCoup)
{
    // The pattern wants a blank after a move, as moves stand in a move text.
    const QString coup = texte + u' ';
    const QRegularExpressionMatch trouve = langue.MotifCoup().match(
        coup, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!trouve.hasMatch() || trouve.capturedLength(0) < texte.size())
        return false;
    demiCoup = TDemiCoup();
    Remplir(demiCoup, trouve, blanc, langue);
    return true;
}

void AnalyserTexteCoups(TPartie& partie, const TLangue& langue, const TApresDemiCoup& apres)
{
    TLecteurCoups(partie, langue, apres).Lire(partie.TexteCoups());
}

void TPGN::AnalyserCoups(int indexPartie, int indexLangue, const TApresDemiCoup& apres)
{
    const TLangue& langue = LangueSelonIndex(indexLangue);
    if (indexPartie < 0 || indexPartie >= NombreParties())
        throw TErreurFichier(QStringLiteral("La partie n° %1 n'existe pas.").arg(indexPartie));
    FLangueCourante = &langue;
    AnalyserTexteCoups(Partie(indexPartie), langue, apres);
}

} // namespace dorvalex
