#pragma once

#include <QObject>
#include <QString>
#include <array>

class QSoundEffect;

namespace dorvalex {

// The program's eight sounds, played asynchronously from the "sons" folder. A new sound cuts
// the one still playing; a missing file, or a machine without audio, plays nothing.
class TJoueurSons : public QObject
{
    Q_OBJECT
public:
    enum Son
    {
        Capture,
        Echec,
        Illegal,
        Legal,
        Mat,
        Nouveau,
        Pat,
        Promotion,
        NombreSons
    };

    explicit TJoueurSons(QObject* parent = nullptr);

    static QString NomFichier(int kind);
    void Jouer(int kind);

private:
    std::array<QSoundEffect*, NombreSons> FEffets {};
    QSoundEffect* FEnCours = nullptr;
};

} // namespace dorvalex
