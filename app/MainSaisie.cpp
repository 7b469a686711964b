// Playing without the mouse: a move typed in the entry under the move list, in coordinates or
// in the notation language of the settings; and the board described in words for screen
// readers (its last move and whose turn it is).
#include "EcriturePgn.h"
#include "EtiquetteOuverture.h"
#include "Langue.h"
#include "ListeCoups.h"
#include "Main.h"
#include "PanneauRepliable.h"
#include "SaisieCoup.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace dorvalex {

namespace {
constexpr int kNotationParDefaut = 1; // French

const QColor kCouleurErreur(176, 0, 32);

// The typed-move entry keeps the keys a move is typed with; the window's commands keep their
// shortcuts there: taking back and replaying, playing at once, the coordinates, and pasting
// a position when the clipboard holds one (a move may still be pasted into the entry).
class TRaccourcisDeLaFenetre : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(objet, evenement);
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        const QKeyCombination combinaison = touche->keyCombination();
        const bool fenetre = combinaison == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)
            || combinaison == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
            || combinaison == QKeyCombination(Qt::ControlModifier, Qt::Key_C)
            || combinaison == QKeyCombination(Qt::ControlModifier, Qt::Key_Space)
            || (combinaison == QKeyCombination(Qt::ControlModifier, Qt::Key_V)
                && TfrmMain::ContientUnePosition(QGuiApplication::clipboard()->text()));
        if (!fenetre)
            return QObject::eventFilter(objet, evenement);
        // Left unaccepted, the key goes to the window's shortcut.
        evenement->ignore();
        return true;
    }
};

} // namespace

// --- Building ------------------------------------------------------------------------------------

void TfrmMain::CreerSaisie(QVBoxLayout* colonne)
{
    QWidget* parent = PanHistorique->Contenu();
    LblCoup = new QLabel(QStringLiteral("&Coup :"), parent);
    TxtCoup = new QLineEdit(parent);
    TxtCoup->setObjectName(QStringLiteral("TxtCoup"));
    TxtCoup->setClearButtonEnabled(true);
    TxtCoup->setAccessibleName(QStringLiteral("Coup à jouer"));
    LblCoup->setBuddy(TxtCoup);

    LblErreurCoup = new QLabel(parent);
    LblErreurCoup->setObjectName(QStringLiteral("LblErreurCoup"));
    LblErreurCoup->setWordWrap(true);
    QPalette rouge = LblErreurCoup->palette();
    rouge.setColor(QPalette::WindowText, kCouleurErreur);
    LblErreurCoup->setPalette(rouge);
    LblErreurCoup->hide();

    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(6);
    ligne->addWidget(LblCoup);
    ligne->addWidget(TxtCoup, 1);
    colonne->addLayout(ligne);
    colonne->addWidget(LblErreurCoup);

    TxtCoup->installEventFilter(new TRaccourcisDeLaFenetre(TxtCoup));

    ListeCoups->setAccessibleName(QStringLiteral("Historique des coups"));
    Echiquier->setAccessibleName(QStringLiteral("Échiquier"));
    // The board is reached with Tab, where a screen reader reads its description, and takes
    // the focus from the entry when clicked.
    Echiquier->setFocusPolicy(Qt::StrongFocus);
}

void TfrmMain::CreerActionsSaisie()
{
    mnuSaisirCoup = new QAction(QStringLiteral("&Saisir un coup"), this);
    mnuSaisirCoup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuSaisirCoup->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuSaisirCoup);

    FGroupeNotation = new QActionGroup(this);
    const QStringList langues = NomsDesLangues();
    for (int i = 0; i < 4; ++i) {
        mnuNotation[i] = new QAction(langues.at(i), this);
        mnuNotation[i]->setCheckable(true);
        mnuNotation[i]->setData(i);
        FGroupeNotation->addAction(mnuNotation[i]);
    }
}

void TfrmMain::CreerMenusSaisie(QMenu* jeu)
{
    jeu->addSeparator();
    jeu->addAction(mnuSaisirCoup);
    QMenu* notation = jeu->addMenu(QStringLiteral("&Notation des coups"));
    notation->addActions(FGroupeNotation->actions());
}

void TfrmMain::BrancherSaisie()
{
    connect(TxtCoup, &QLineEdit::returnPressed, this, &TfrmMain::TxtCoupReturnPressed);
    // The message concerns the text as it was: it goes as soon as the text is corrected.
    connect(TxtCoup, &QLineEdit::textEdited, LblErreurCoup, &QLabel::hide);
    connect(mnuSaisirCoup, &QAction::triggered, this, &TfrmMain::mnuSaisirCoupExecute);
    for (QAction* a : mnuNotation)
        connect(a, &QAction::triggered, this, [this, a] { AppliquerNotation(a->data().toInt()); });
}

// --- Typed moves ---------------------------------------------------------------------------------

void TfrmMain::AppliquerNotation(int value)
{
    const int index = value >= 0 && value < 4 ? value : kNotationParDefaut;
    FConfig.XML().Options().Jeu().SetNotation(index);
    mnuNotation[index]->setChecked(true);
    const TLangue& langue = LangueSelonIndex(index);
    TxtCoup->setPlaceholderText(QStringLiteral("e2e4 ou %1f3").arg(langue.LettreCavalier()));
    TxtCoup->setAccessibleDescription(
        QStringLiteral("Tapez un coup, par exemple e2e4 ou %1f3, puis Entrée.").arg(langue.LettreCavalier()));
    // The list in short notation speaks the same language.
    if (mnuNotationHistorique[1] && mnuNotationHistorique[1]->isChecked())
        RecrireListe();
    PlanifierActualisation();
}

int TfrmMain::IndexNotation() const
{
    for (int i = 0; i < 4; ++i)
        if (mnuNotation[i]->isChecked())
            return i;
    return kNotationParDefaut;
}

void TfrmMain::mnuSaisirCoupExecute()
{
    if (PanHistorique->Replie())
        PanHistorique->SetReplie(false);
    TxtCoup->setFocus(Qt::ShortcutFocusReason);
    TxtCoup->selectAll();
}

void TfrmMain::TxtCoupReturnPressed()
{
    const QString texte = TxtCoup->text().trimmed();
    if (texte.isEmpty() || !TxtCoup->isEnabled())
        return;
    const auto signaler = [this](const QString& message) {
        LblErreurCoup->setText(message);
        LblErreurCoup->show();
        // Read out at once by a screen reader, the focus staying in the entry.
        QAccessibleEvent annonce(LblErreurCoup, QAccessible::Alert);
        QAccessible::updateAccessibility(&annonce);
    };
    if (!Echiquier->PlayerMayMove() || Partie->PartieFinie()) {
        signaler(QStringLiteral("Ce n'est pas à vous de jouer."));
        return;
    }
    const TCoupSaisi coup = AnalyserCoupSaisi(*Echiquier, texte, LangueSelonIndex(IndexNotation()));
    if (!coup.Valide()) {
        signaler(coup.Erreur);
        return;
    }
    // The move takes the road of a dropped one; a promotion piece named in the text answers
    // the promotion's question in place of the player.
    LblErreurCoup->hide();
    TxtCoup->clear();
    if (Partie->JouerCoup(coup.Depart, coup.Arrivee, coup.Promotion)) {
        // Back on the board, the window's shortcuts act on the game again.
        Echiquier->setFocus(Qt::OtherFocusReason);
    } else {
        TxtCoup->setText(texte);
        signaler(QStringLiteral("Coup impossible : %1.").arg(texte));
    }
}

void TfrmMain::ActualiserSaisie()
{
    const bool actif = Echiquier->PlayerMayMove() && !Partie->PartieFinie();
    if (actif == TxtCoup->isEnabled())
        return;
    if (!actif) {
        // Disabled, the entry loses the focus: it gets it back once the player may move again.
        FSaisieAvaitFocus = TxtCoup->hasFocus();
        TxtCoup->setEnabled(false);
        return;
    }
    TxtCoup->setEnabled(true);
    if (FSaisieAvaitFocus && isActiveWindow())
        TxtCoup->setFocus(Qt::OtherFocusReason);
    FSaisieAvaitFocus = false;
}

// --- The board in words --------------------------------------------------------------------------

QString TfrmMain::DescriptionEchiquier() const
{
    // The half-move that led to the position shown, counted as the move list counts them.
    const int premier = (Echiquier->FirstMove() - 1) * 2 + (Echiquier->FirstWhite() ? 0 : 1);
    const int montre = (Echiquier->CurrentMove() - 1) * 2 + (Echiquier->WhiteToMove() ? 0 : 1);
    QString texte;
    if (montre <= premier) {
        texte = QStringLiteral("Début de la partie.");
    } else {
        const int numero = (montre - 1) / 2 + 1;
        const bool blanc = (montre - 1) % 2 == 0;
        QString coup = NotationDuDemiCoup(*Echiquier, numero, blanc, LangueSelonIndex(IndexNotation()));
        // A check is said in words: a reader would say "plus".
        const bool echec = coup.endsWith(u'+');
        if (echec)
            coup.chop(1);
        texte = QStringLiteral("Dernier coup : %1%2 %3%4.")
                    .arg(numero)
                    .arg(blanc ? QStringLiteral(".") : QStringLiteral("..."))
                    .arg(coup)
                    .arg(echec ? QStringLiteral(", échec") : QString());
    }
    if (Partie->PartieFinie() && !Partie->TexteResultat().isEmpty())
        return texte + u' ' + Partie->TexteResultat() + u'.';
    return texte
        + (Echiquier->WhiteToMove() ? QStringLiteral(" Trait aux Blancs.")
                                    : QStringLiteral(" Trait aux Noirs."));
}

void TfrmMain::ActualiserDescription()
{
    // Made again only when the position shown, the language or the result has changed.
    const QString cle = QString::fromStdString(Echiquier->Position())
        + QStringLiteral("|%1|%2|%3|%4|%5")
              .arg(Echiquier->CurrentMove())
              .arg(Echiquier->WhiteToMove())
              .arg(Echiquier->LastMove())
              .arg(IndexNotation())
              .arg(Partie->Resultat());
    if (cle == FCleDescription)
        return;
    FCleDescription = cle;
    Echiquier->setAccessibleDescription(DescriptionEchiquier());
}

void TfrmMain::PlanifierActualisation()
{
    if (FActualisationPrevue)
        return;
    FActualisationPrevue = true;
    // The board's events run in the middle of a move: the computer starts thinking, and a
    // promotion gets its piece, only once the move is over.
    QTimer::singleShot(0, this, [this] {
        FActualisationPrevue = false;
        ActualiserSaisie();
        ActualiserDescription();
        ActualiserFinPartie();
        LblOuverture->Actualiser();
    });
}

} // namespace dorvalex
