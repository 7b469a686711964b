#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dorvalex {

// One option as a UCI engine declares it ("option name Hash type spin default 16 min 1 max
// 1024"). The values stay text, as they travel in "setoption".
struct TOptionUci
{
    enum class TType
    {
        Spin,
        Check,
        Combo,
        String,
        Button,
    };

    QString Nom;
    TType Type = TType::String;
    QString Defaut;
    int Min = 0;
    int Max = 0;
    // The choices of a combo.
    QStringList Valeurs;

    bool operator==(const TOptionUci& o) const
    {
        return Nom == o.Nom && Type == o.Type && Defaut == o.Defaut && Min == o.Min && Max == o.Max
            && Valeurs == o.Valeurs;
    }
};

// Reads an "option" line. The name and the texts may hold spaces: a part runs up to the next
// keyword. A string default "<empty>" is the empty text. False for a line without a name or
// with an unknown type, and for a spin whose bounds are not numbers.
bool LireOptionUci(const QString& ligne, TOptionUci& option);

// The option of that name (UCI names are case-insensitive), or null.
const TOptionUci* TrouverOption(const QList<TOptionUci>& options, const QString& nom);

// The options that make an engine play at about that Elo rating: UCI_LimitStrength and
// UCI_Elo (clamped to the engine's range) when it declares them, otherwise its "Skill Level"
// taken on a straight line from 1350 Elo (lowest skill) to 2850 (highest). Empty when the
// engine offers neither.
QList<QPair<QString, QString>> OptionsPourElo(const QList<TOptionUci>& options, int elo);

// The options that set an engine's "Skill Level" (clamped to its range); empty without one.
QList<QPair<QString, QString>> OptionsPourNiveau(const QList<TOptionUci>& options, int niveau);

} // namespace dorvalex
