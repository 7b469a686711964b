#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace dorvalex {

class TSourcePgn;

// The tags of one game. Names are kept upper-cased (WhiteElo is stored as WHITEELO) and
// looked up ignoring case; each name occurs at most once, a new value replacing the old;
// an empty value removes the tag, so a missing and an empty tag read alike (empty).
//
// Tags read from a file keep their values as places in the file's bytes and decode them
// when read: a large file's tags then cost a few bytes each.
class THeaders
{
public:
    void SetHeader(const QString& nom, const QString& valeur);
    QString GetHeader(const QString& nom) const;

    QString Event() const;
    QString Site() const;
    QString Date() const;
    QString Round() const;
    QString White() const;
    QString Black() const;
    QString Result() const;
    QString WhiteElo() const;
    QString BlackElo() const;
    QString ECO() const;

    int Count() const { return static_cast<int>(FEntrees.size()) - FSupprimees; }
    // The tags in the order they were first stored.
    QString Nom(int index) const;
    // The name as first met in this run ("WhiteElo"), for writing the tag back.
    QString NomEcrit(int index) const;
    QString Valeur(int index) const;
    // The tags as NAME=value lines.
    QStringList Lignes() const;
    void Clear();

    // For the reader: stores the tag whose name (as written, blanks not yet removed) and
    // value lie at these places of the source's bytes.
    void SetHeaderSource(const std::shared_ptr<const TSourcePgn>& source, qsizetype debutNom,
        qsizetype longueurNom, qsizetype debutValeur, qsizetype longueurValeur);
    // For the reader: room for this many tags (games of one file mostly have the same tags).
    void Reserver(int nombre) { FEntrees.reserve(static_cast<std::size_t>(nombre)); }

    // The most tags one game holds: a name met when the game holds as many is ignored.
    static constexpr int kBalisesMax = 1000;

private:
    struct TEntree
    {
        quint32 Nom; // number of the upper-cased name in the table of names
        quint32 Longueur; // value in the source: its length
        qint64 Debut; // value in the source: its first byte; -1 - index in FValeurs otherwise
    };

    static constexpr quint32 kSupprimee = 0xFFFFFFFF; // the name of a removed entry
    // From this many entries on, names are found through FPositions.
    static constexpr std::size_t kSeuilIndex = 16;

    void Stocker(quint32 nom, TEntree entree, const QString* valeur);
    int Chercher(quint32 nom) const; // the entry of a name, or -1
    void Indexer() const;
    void Compacter() const;
    QString ValeurDe(const TEntree& entree) const;
    QString ValeurSelonNumero(quint32 nom) const;

    // Removed entries stay as holes until Compacter; FPositions (entry of each name) is only
    // kept for a game of many tags.
    mutable std::vector<TEntree> FEntrees;
    mutable QHash<quint32, int> FPositions;
    mutable int FSupprimees = 0;
    std::shared_ptr<const TSourcePgn> FSource;
    QStringList FValeurs; // values stored by SetHeader
};

} // namespace dorvalex
