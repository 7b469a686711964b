/*
 * Shows a finished review as a graph above a table with one row per player. The constructor
 * creates every label once, leaving the table's cells empty; Afficher then hands the whole review
 * to the graph and writes each player's totals into the cells kept in Bilans. It can be called
 * again for another review, as each call overwrites every cell.
 */
#include "FenetreRevue.h"

#include "GraphiqueRevue.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvalex {

TfrmRevue::TfrmRevue(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Analyse de la partie"));
    Graphique = new TGraphiqueRevue(this);

    auto* tableau = new QGridLayout;
    // The backslash in the "Gaffes" title keeps the two question marks and the parenthesis from
    // forming a trigraph, which would stand for a closing bracket.
    const QStringList titres {QString(), QStringLiteral("Imprécisions (?!)"), QStringLiteral("Erreurs (?)"),
        QStringLiteral("Gaffes (?\?)"), QStringLiteral("Perte moyenne")};
    // Column 0 gets no heading, as it holds the players' names.
    for (int colonne = 1; colonne < titres.size(); ++colonne) {
        auto* titre = new QLabel(titres.at(colonne), this);
        titre->setAlignment(Qt::AlignCenter);
        tableau->addWidget(titre, 0, colonne);
    }
    for (int joueur = 0; joueur < 2; ++joueur)
        for (int colonne = 0; colonne < 5; ++colonne) {
            auto* case_ = new QLabel(this);
            case_->setAlignment(colonne == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            // Grid row 0 is taken by the headings, so the rows are shifted by one: Bilans[1][3],
            // Black's blunders, sits in row 2, column 3.
            Bilans[joueur][colonne] = case_;
            tableau->addWidget(case_, joueur + 1, colonne);
        }
    // The marks' colours as the graph draws them.
    for (const auto& [colonne, marque] : {std::pair {1, TMarque::Imprecision}, std::pair {2, TMarque::Erreur},
             std::pair {3, TMarque::Gaffe}}) {
        // The headings must already be in the grid here, since they are fetched back by position;
        // columns 1 to 3 are filled by the first loop.
        auto* pastille = qobject_cast<QLabel*>(tableau->itemAtPosition(0, colonne)->widget());
        pastille->setText(QStringLiteral("<span style=\"color:%1\">●</span> %2")
                              .arg(TGraphiqueRevue::CouleurMarque(marque).name(), pastille->text()));
    }
    auto* note
        = new QLabel(QStringLiteral("La perte moyenne est la part des chances de gain perdue à chaque coup, "
                                    "selon l'évaluation du moteur."),
            this);
    note->setWordWrap(true);
    // Disabled only to be drawn in the palette's grey for inactive text.
    note->setEnabled(false);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    boutons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(Graphique, 1);
    colonne->addLayout(tableau);
    colonne->addWidget(note);
    colonne->addWidget(boutons);
    resize(500, 340);
}

QString TfrmRevue::TextePerte(double pourcent)
{
    // QString::number writes a point whatever the locale, hence the replacement: 3.24 becomes
    // "3.2", then "3,2 %".
    return QString::number(pourcent, 'f', 1).replace(u'.', u',') + QStringLiteral(" %");
}

void TfrmRevue::Afficher(const TRevuePartie& revue, const QString& nomBlancs, const QString& nomNoirs)
{
    Graphique->SetRevue(revue);
    for (int joueur = 0; joueur < 2; ++joueur) {
        const bool blancs = joueur == 0;
        const TBilanJoueur bilan = revue.Bilan(blancs);
        QLabel* const* ligne = Bilans[joueur];
        // The label reads this as rich text, so a "<" or "&" in a player's name has to be escaped
        // to show as typed.
        ligne[0]->setText(QStringLiteral("<b>%1</b> (%2)")
                              .arg((blancs ? nomBlancs : nomNoirs).toHtmlEscaped(),
                                  blancs ? QStringLiteral("Blancs") : QStringLiteral("Noirs")));
        ligne[1]->setText(QString::number(bilan.Imprecisions));
        ligne[2]->setText(QString::number(bilan.Erreurs));
        ligne[3]->setText(QString::number(bilan.Gaffes));
        // Without an evaluated move there is no average, and a dash avoids showing a perfect 0.
        ligne[4]->setText(bilan.CoupsEvalues > 0 ? TextePerte(bilan.PerteMoyenne) : QStringLiteral("—"));
    }
}

} // namespace dorvalex
