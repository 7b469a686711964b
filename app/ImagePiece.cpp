#include "ImagePiece.h"

#include "PieceSet.h"

namespace dorvalex {

QPixmap ImagePiece(const TPieceSet* pieces, char lettre, int taille)
{
    if (!pieces)
        return {};
    const QImage& image = pieces->Image(TPieceSet::PieceImageIndex(lettre));
    if (image.isNull())
        return {};
    return QPixmap::fromImage(image.scaled(taille, taille, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace dorvalex
