#include "ImagePiece.h"

#include "PieceSet.h"

#include <QGuiApplication>
#include <cmath>

namespace dorvalex {

QPixmap ImagePiece(const TPieceSet* pieces, char lettre, int taille)
{
    if (!pieces || taille <= 0)
        return {};
    // Drawn with the pixels of the densest screen, from the set's detailed drawing if it has one.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage image
        = pieces->Scaled(TPieceSet::PieceImageIndex(lettre), static_cast<int>(std::lround(taille * ratio)));
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(static_cast<qreal>(pixmap.width()) / taille);
    return pixmap;
}

} // namespace dorvalex
