// The right mouse button on the main board: the legal moves of a piece, or the position
// editor's menu that puts any piece on a square or empties it.
#include "ActeFonctions.h"
#include "Main.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace dorvalex {

namespace {
constexpr std::uint32_t kCouleurPiece = 0x800000; // maroon
constexpr std::uint32_t kCouleurCible = 0xFFFF00; // yellow

struct TArticle
{
    const char* Texte;
    char Lettre;
};
constexpr TArticle kBlancs[]
    = {{"&Roi", 'K'}, {"&Dame", 'Q'}, {"&Fou", 'B'}, {"&Cavalier", 'N'}, {"&Tour", 'R'}, {"&Pion", 'P'}};
constexpr TArticle kNoirs[]
    = {{"&Roi", 'k'}, {"&Dame", 'q'}, {"&Fou", 'b'}, {"&Cavalier", 'n'}, {"&Tour", 'r'}, {"&Pion", 'p'}};
} // namespace

void TfrmMain::CreerPopupPieces()
{
    PopupPieces = new QMenu(this);
    PopupPieces->setObjectName(QStringLiteral("PopupPieces"));
    // Each item's tag is the character code of the letter it puts on the square.
    const auto article = [this](QMenu* menu, const QString& texte, char lettre) {
        QAction* a = menu->addAction(texte);
        a->setCheckable(true);
        a->setData(static_cast<int>(static_cast<unsigned char>(lettre)));
        connect(a, &QAction::triggered, this, [this, a] { Vide1Click(a); });
    };
    QMenu* blancs = PopupPieces->addMenu(QStringLiteral("&Blancs"));
    blancs->menuAction()->setData(0);
    for (const TArticle& a : kBlancs)
        article(blancs, QString::fromUtf8(a.Texte), a.Lettre);
    QMenu* noirs = PopupPieces->addMenu(QStringLiteral("&Noirs"));
    noirs->menuAction()->setData(0);
    for (const TArticle& a : kNoirs)
        article(noirs, QString::fromUtf8(a.Texte), a.Lettre);
    PopupPieces->addSeparator();
    article(PopupPieces, QStringLiteral("&Vide"), ' ');
}

QList<QAction*> TfrmMain::ArticlesPopupPieces() const
{
    QList<QAction*> articles;
    for (QAction* a : PopupPieces->actions()) {
        if (a->isSeparator())
            continue;
        articles << a;
        if (a->menu())
            articles << a->menu()->actions();
    }
    return articles;
}

void TfrmMain::mnuClicDroitExecute()
{
    mnuClicDroit->setChecked(true);
    mnuPopup->setChecked(false);
    MettreAJourCommandes();
}

void TfrmMain::mnuPopupExecute()
{
    mnuClicDroit->setChecked(false);
    mnuPopup->setChecked(true);
    Echiquier->ClearSelection();
    Echiquier->Frames().Vider();
    Echiquier->Paint();
    MettreAJourCommandes();
}

void TfrmMain::EchiquierMouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::RightButton)
        return;
    const Square sq = Echiquier->SquareAt(x, y);
    if (mnuClicDroit->isChecked()) {
        // The piece in maroon, every square it may move to in yellow, from a8 to h1.
        if (sq == None || PieceSurCase(sq) == ' ')
            return;
        TActeFonctions::CurseurAttente();
        Echiquier->Frames().Vider();
        Echiquier->Frames().Ajouter(sq, kCouleurPiece);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                const Square t = CaseEn(i, j);
                if (Echiquier->IsLegalMove(sq, t))
                    Echiquier->Frames().Ajouter(t, kCouleurCible);
            }
        TActeFonctions::CurseurNormal();
        Echiquier->Paint();
        return;
    }
    if (!mnuPopup->isChecked() || sq == None)
        return; // the frame around the squares has nothing to edit
    CaseEditee = sq;
    const int code = static_cast<unsigned char>(PieceSurCase(sq));
    for (QAction* a : ArticlesPopupPieces())
        a->setChecked(a->isCheckable() && a->data().toInt() == code);
    const QPoint ecran = Echiquier->mapToGlobal(QPoint(x, y));
    if (FEnv.ExecuterMenu)
        FEnv.ExecuterMenu(*PopupPieces, ecran);
    else
        PopupPieces->exec(ecran);
}

void TfrmMain::Vide1Click(QAction* article)
{
    if (CaseEditee < A8 || CaseEditee > H1)
        return;
    std::string position = Echiquier->Position();
    position.resize(64, ' ');
    position[CaseEditee - 1] = static_cast<char>(article->data().toInt());
    Partie->ModifierPosition(position);
    // An edited position is no longer the game that was played: it cannot be saved as one.
    mnuEnregistrer->setEnabled(false);
    Echiquier->CancelDrag();
    MettreAJourCommandes();
}

} // namespace dorvalex
