// A game loaded from a file in the main window: its comments, glyphs and variations shown
// beside its moves, and written back when it is saved.
#include "AnnotationsRevue.h"
#include "Langue.h"
#include "ListeCoups.h"
#include "Main.h"

#include <QLabel>

namespace dorvalex {

namespace {

QString Commentaires(const QStringList& commentaires)
{
    QStringList textes;
    for (const QString& c : commentaires) {
        const QString texte = CommentaireSansCommandes(c);
        if (!texte.isEmpty())
            textes.append(texte);
    }
    return textes.join(u' ');
}

} // namespace

void TfrmMain::AnnoterListe()
{
    // Lines of one height are quicker to lay out; a line that carries variations is taller,
    // and wraps when long.
    bool variantes = false;
    const auto disposer = [this, &variantes] {
        ListeCoups->setUniformItemSizes(!variantes);
        ListeCoups->setWordWrap(variantes);
    };
    const TPartieLue* partieLue = Partie->PartieLue();
    if (!partieLue) {
        disposer();
        return;
    }
    const std::vector<TNoeudCoup>& noeuds = partieLue->Ligne.Coups;
    const int gardes = std::min(Partie->DemiCoupsGardes(), static_cast<int>(noeuds.size()));
    const TLangue& langue = LangueSelonIndex(Partie->LangueLue());
    const int avantDepart = Echiquier->FirstWhite() ? 0 : 1;
    // Line k + 1 is the game's half-move k: its glyphs follow it, its variations stand
    // below it, indented, in the same line of the list (so that lines still match moves).
    for (int k = 0; k < gardes && k + 1 < ListeCoups->count(); ++k) {
        const TNoeudCoup& noeud = noeuds[static_cast<std::size_t>(k)];
        if (noeud.Nags.empty() && noeud.Variantes.empty())
            continue;
        QListWidgetItem* ligne = ListeCoups->item(k + 1);
        QString texte = ligne->text();
        for (const int nag : noeud.Nags) {
            const QString symbole = SymboleNag(nag);
            texte += u' ' + (symbole.isEmpty() ? u'$' + QString::number(nag) : symbole);
        }
        const int demi = avantDepart + k;
        const int numero = Echiquier->FirstMove() + demi / 2;
        for (const TLigneCoups& variante : noeud.Variantes) {
            texte += QStringLiteral("\n    ") + TexteVariante(variante, langue, numero, demi % 2 == 0);
            variantes = true;
        }
        ligne->setText(texte);
    }
    disposer();
}

void TfrmMain::AfficherCommentaire()
{
    QString texte;
    // A game without moves has no line at all: what it says stands for its start.
    const int ligne = std::max(ListeCoups->currentRow(), 0);
    if (const TPartieLue* partieLue = Partie->PartieLue()) {
        const TLigneCoups& lue = partieLue->Ligne;
        const int gardes = std::min(Partie->DemiCoupsGardes(), static_cast<int>(lue.Coups.size()));
        // Line 0 shows what the game says before its first move; line k what it says of its
        // k-th half-move, and after its last one.
        QStringList commentaires;
        // An engine's evaluation of the position the move led to comes first.
        QString evaluation;
        if (ligne == 0 && !lue.Coups.empty())
            commentaires = lue.Coups.front().CommentairesAvant;
        if (ligne >= 1 && ligne <= gardes) {
            const TNoeudCoup& noeud = lue.Coups[static_cast<std::size_t>(ligne - 1)];
            if (ligne > 1)
                commentaires += noeud.CommentairesAvant;
            commentaires += noeud.CommentairesApres;
            for (const QString& c : noeud.CommentairesApres)
                if (const std::optional<TEvalPgn> lu = LireEval(c)) {
                    evaluation = QStringLiteral("Évaluation : ") + TexteEvaluation(EvaluationDuPgn(*lu));
                    break;
                }
        }
        if (ligne == gardes && gardes == static_cast<int>(lue.Coups.size()))
            commentaires += lue.CommentairesFin;
        texte = Commentaires(commentaires);
        if (!evaluation.isEmpty())
            texte = texte.isEmpty() ? evaluation : evaluation + u'\n' + texte;
    }
    LblCommentaire->setText(texte);
    LblCommentaire->setVisible(!texte.isEmpty());
}

} // namespace dorvalex
