#pragma once

#include "SonsPartie.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QSoundEffect;

namespace dorvalex {

// The program's eight sounds, played asynchronously from the "sons" folder. A new sound cuts
// the one still playing; a missing file, or a machine without audio, plays nothing.
class TJoueurSons : public QObject, public TSonsPartie
{
    Q_OBJECT
public:
    // trouver gives the full path of a file of the "sons" folder, or an empty string when it is
    // missing; by default the program's data folders are searched.
    explicit TJoueurSons(QObject* parent = nullptr, std::function<QString(const QString&)> trouver = {});

    static QString NomFichier(int kind);
    void Jouer(int kind);

private:
    std::array<QSoundEffect*, NombreSons> FEffets {};
    QSoundEffect* FEnCours = nullptr;
    std::function<QString(const QString&)> FTrouver;
};

} // namespace dorvalex
