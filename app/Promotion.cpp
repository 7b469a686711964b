/*
 * Builds the promotion dialog as a grid of four columns, each with a picture above its radio
 * button. The pictures have no click handling of their own, so eventFilter turns a press on one
 * into a choice and a double click into a choice that also closes the dialog. The radio buttons
 * hold the only state, and PieceChoisie reads it back from them.
 */
#include "Promotion.h"

#include "ImagePiece.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dorvalex {

TfrmPromotion::TfrmPromotion(bool blancs, const TPieceSet* pieces, QWidget* parent)
    : QDialog(parent)
    , Cavalier(new QRadioButton(QStringLiteral("Cavalier"), this))
    , Fou(new QRadioButton(QStringLiteral("Fou"), this))
    , Tour(new QRadioButton(QStringLiteral("Tour"), this))
    , Dame(new QRadioButton(QStringLiteral("Dame"), this))
{
    setWindowTitle(QStringLiteral("Dorvalex"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* texte = new QLabel(
        QStringLiteral("Veuillez choisir la pièce qui remplacera \nvotre pion nouvellement promu :"), this);

    auto* choix = new QGridLayout;
    choix->setHorizontalSpacing(18);
    // The two arrays run in parallel, and their index is both the grid column and the picture's
    // "choix" property. eventFilter repeats the order of the buttons, so a change here must be
    // made there too.
    const char lettres[4] = {'N', 'B', 'R', 'Q'};
    QRadioButton* boutons[4] = {Cavalier, Fou, Tour, Dame};
    auto* groupe = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* image = new QLabel(this);
        image->setAlignment(Qt::AlignCenter);
        image->setMinimumSize(64, 64);
        // Black pieces take the lower-case letter: 'N' (78) plus 32 gives 'n' (110).
        const char lettre = blancs ? lettres[i] : static_cast<char>(lettres[i] + ('a' - 'A'));
        image->setPixmap(ImagePiece(pieces, lettre, 64));
        // A click on the picture picks the piece too.
        image->installEventFilter(this);
        image->setProperty("choix", i);
        choix->addWidget(image, 0, i, Qt::AlignCenter);
        choix->addWidget(boutons[i], 1, i, Qt::AlignCenter);
        // A button group is exclusive by default, so checking one piece unchecks the one before.
        groupe->addButton(boutons[i]);
    }
    Dame->setChecked(true);

    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(18, 16, 18, 14);
    principal->setSpacing(12);
    principal->addWidget(texte);
    principal->addLayout(choix);
    principal->addWidget(ok);
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfrmPromotion::eventFilter(QObject* objet, QEvent* event)
{
    // Only the pictures carry this property. For another object the variant is invalid and the
    // event goes on to the base class.
    const QVariant choix = objet->property("choix");
    if (choix.isValid()) {
        QRadioButton* boutons[4] = {Cavalier, Fou, Tour, Dame};
        if (event->type() == QEvent::MouseButtonPress) {
            boutons[choix.toInt()]->setChecked(true);
            return true;
        }
        // Qt sends the second press of a double click as this event and not as a MouseButtonPress,
        // so it needs a case of its own.
        if (event->type() == QEvent::MouseButtonDblClick) {
            boutons[choix.toInt()]->setChecked(true);
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}

char TfrmPromotion::PieceChoisie() const
{
    if (Cavalier->isChecked())
        return 'N';
    if (Fou->isChecked())
        return 'B';
    if (Tour->isChecked())
        return 'R';
    // The queen is what remains when none of the others is checked, so there is a valid answer
    // even then. The letter is upper case for both sides.
    return 'Q';
}

} // namespace dorvalex
