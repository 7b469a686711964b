/*
 * Stores one game's tags as small entries: a name's number with either a place in the file's bytes
 * or an index into strings the game holds. One locked table, shared by the games of the run, gives
 * each name its number. Both ways of storing a tag resolve the name there, then meet in Stocker,
 * which adds, replaces or removes. Removal leaves holes, so access by index compacts first, while
 * lookup by name scans the entries or, for many tags, uses a hash.
 */
#include "Headers.h"

#include "SourcePgn.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

namespace dorvalex {

namespace {

// Every tag name met during the run gets a number, so that a game stores four bytes per
// name. The ten names with accessors come first, at fixed numbers.
enum NumeroBalise : quint32
{
    // The order must match the list in TTableDesNoms's constructor, which hands out numbers from
    // 0: Event is 0, ECO is 9.
    Event,
    Site,
    Date,
    Round,
    White,
    Black,
    Result,
    WhiteElo,
    BlackElo,
    ECO
};

// Numbers are indexes into FNoms and FOrthographes, which grow together and never shrink, so a
// number kept in a game's entry stays valid.
class TTableDesNoms
{
public:
    TTableDesNoms()
    {
        for (const char* nom :
            {"Event", "Site", "Date", "Round", "White", "Black", "Result", "WhiteElo", "BlackElo", "ECO"})
            Numero(QString::fromLatin1(nom).toUpper(), QString::fromLatin1(nom));
    }

    // The number of a name, added when new; the name keeps the spelling it was first met
    // with, which writing a game's tags gives back.
    quint32 Numero(const QString& nomMajuscule, const QString& orthographe)
    {
        // Search and insertion share one lock: two threads bringing the same new name get the same
        // number.
        const QMutexLocker verrou(&FVerrou);
        const auto trouve = FNumeros.constFind(nomMajuscule);
        if (trouve != FNumeros.cend())
            return *trouve;
        const auto numero = static_cast<quint32>(FNoms.size());
        FNoms.append(nomMajuscule);
        FOrthographes.append(orthographe);
        FNumeros.insert(nomMajuscule, numero);
        return numero;
    }

    // The number of a name already met, without adding it.
    bool Chercher(const QString& nomMajuscule, quint32& numero) const
    {
        const QMutexLocker verrou(&FVerrou);
        const auto trouve = FNumeros.constFind(nomMajuscule);
        if (trouve == FNumeros.cend())
            return false;
        numero = *trouve;
        return true;
    }

    QString Nom(quint32 numero) const
    {
        const QMutexLocker verrou(&FVerrou);
        return FNoms.value(static_cast<qsizetype>(numero));
    }

    QString Orthographe(quint32 numero) const
    {
        const QMutexLocker verrou(&FVerrou);
        return FOrthographes.value(static_cast<qsizetype>(numero));
    }

private:
    mutable QMutex FVerrou;
    QHash<QString, quint32> FNumeros;
    QStringList FNoms;
    QStringList FOrthographes;
};

TTableDesNoms& Table()
{
    static TTableDesNoms table;
    return table;
}

} // namespace

void THeaders::SetHeader(const QString& nom, const QString& valeur)
{
    const QString majuscule = nom.toUpper();
    quint32 numero = 0;
    if (!Table().Chercher(majuscule, numero)) {
        // An empty value under a name the table has never met has nothing to remove, so the name
        // is not added.
        if (valeur.isEmpty() || Count() >= kBalisesMax)
            return;
        numero = Table().Numero(majuscule, nom);
    }
    Stocker(numero, TEntree {numero, 0, 0}, &valeur);
}

void THeaders::SetHeaderSource(const std::shared_ptr<const TSourcePgn>& source, qsizetype debutNom,
    qsizetype longueurNom, qsizetype debutValeur, qsizetype longueurValeur)
{
    // Places in entries are decoded against this one source, so the tags a game reads from bytes
    // must all come from the same one.
    if (FSource != source)
        FSource = source;
    // Names are few and short: keep those already read, by their bytes in each encoding,
    // and skip the table's lock for them.
    thread_local QHash<QByteArray, quint32> connus[2];
    // The same bytes can decode to different names, hence one cache per encoding. Emptying a full
    // cache costs only time, as the table still knows the numbers.
    QHash<QByteArray, quint32>& derniers = connus[source->EstUtf8() ? 1 : 0];
    if (derniers.size() > 1024)
        derniers.clear();
    const QByteArray brut = QByteArray::fromRawData(source->Donnees() + debutNom, longueurNom);
    quint32 numero = 0;
    const auto trouve = derniers.constFind(brut);
    if (trouve != derniers.cend()) {
        numero = *trouve;
    } else {
        QString nom = source->Decoder(debutNom, longueurNom);
        nom.remove(u' ');
        const QString majuscule = nom.toUpper();
        // A game holds a bounded number of tags: names past the bound are not even kept.
        if (!Table().Chercher(majuscule, numero)) {
            if (longueurValeur == 0 || Count() >= kBalisesMax)
                return;
            numero = Table().Numero(majuscule, nom);
        }
        // The key is copied: brut only points into the source's bytes, which this thread's cache
        // may outlive.
        derniers.insert(QByteArray(brut.constData(), brut.size()), numero);
    }
    Stocker(numero, TEntree {numero, static_cast<quint32>(longueurValeur), debutValeur}, nullptr);
}

// An empty FPositions means no index is kept, and the entries are scanned. Holes never match,
// since their name is kSupprimee.
int THeaders::Chercher(quint32 nom) const
{
    if (FPositions.isEmpty()) {
        for (std::size_t i = 0; i < FEntrees.size(); ++i)
            if (FEntrees[i].Nom == nom)
                return static_cast<int>(i);
        return -1;
    }
    return FPositions.value(nom, -1);
}

void THeaders::Indexer() const
{
    FPositions.clear();
    if (FEntrees.size() < kSeuilIndex)
        return;
    FPositions.reserve(static_cast<qsizetype>(FEntrees.size()));
    for (std::size_t i = 0; i < FEntrees.size(); ++i)
        if (FEntrees[i].Nom != kSupprimee)
            FPositions.insert(FEntrees[i].Nom, static_cast<int>(i));
}

// Closes the holes so that position i is the i-th tag. Entries move, which makes the positions in
// FPositions stale, so the index is rebuilt.
void THeaders::Compacter() const
{
    if (FSupprimees == 0)
        return;
    FEntrees.erase(std::remove_if(FEntrees.begin(), FEntrees.end(),
                       [](const TEntree& e) { return e.Nom == kSupprimee; }),
        FEntrees.end());
    FSupprimees = 0;
    Indexer();
}

// A null valeur means that entree already holds a place in the source; otherwise the string goes
// to FValeurs and Debut is set here.
void THeaders::Stocker(quint32 nom, TEntree entree, const QString* valeur)
{
    const bool vide = valeur ? valeur->isEmpty() : entree.Longueur == 0;
    const int existante = Chercher(nom);
    if (vide) {
        if (existante >= 0) {
            // A removed tag leaves a hole, filled when holes outnumber tags: removing stays
            // cheap however many tags a game has.
            TEntree& e = FEntrees[static_cast<std::size_t>(existante)];
            // The string is emptied but its slot stays, because other entries refer to FValeurs by
            // index.
            if (e.Debut < 0)
                FValeurs[-1 - e.Debut].clear();
            e.Nom = kSupprimee;
            FPositions.remove(nom);
            if (++FSupprimees > Count())
                Compacter();
        }
        return;
    }
    if (valeur) {
        // A value that replaces one stored by SetHeader takes its place in FValeurs.
        if (existante >= 0 && FEntrees[static_cast<std::size_t>(existante)].Debut < 0) {
            FValeurs[-1 - FEntrees[static_cast<std::size_t>(existante)].Debut] = *valeur;
            return;
        }
        FValeurs.append(*valeur);
        // Negative values mark FValeurs: the first string gives -1 (index 0), the third -3 (index
        // 2). Zero remains a valid place in the source.
        entree.Debut = -static_cast<qint64>(FValeurs.size());
    }
    if (existante >= 0) {
        // Overwritten where it stands, so the tag keeps its place in the order.
        FEntrees[static_cast<std::size_t>(existante)] = entree;
        return;
    }
    FEntrees.push_back(entree);
    if (!FPositions.isEmpty())
        FPositions.insert(nom, static_cast<int>(FEntrees.size() - 1));
    else if (FEntrees.size() >= kSeuilIndex)
        Indexer();
}

// The sign of Debut tells where the value lies. A source value is decoded anew at each call, so
// keep the result when it is needed repeatedly.
QString THeaders::ValeurDe(const TEntree& entree) const
{
    if (entree.Debut < 0)
        return FValeurs.at(-1 - entree.Debut);
    return FSource->Decoder(entree.Debut, entree.Longueur);
}

QString THeaders::ValeurSelonNumero(quint32 nom) const
{
    const int index = Chercher(nom);
    return index < 0 ? QString() : ValeurDe(FEntrees[static_cast<std::size_t>(index)]);
}

// Searches the table without adding to it: a name it has never met cannot be in this game.
QString THeaders::GetHeader(const QString& nom) const
{
    quint32 numero = 0;
    if (!Table().Chercher(nom.toUpper(), numero))
        return {};
    return ValeurSelonNumero(numero);
}

// This accessor and those after it use the fixed numbers, which spares them upper-casing the name
// and taking the table's lock.
QString THeaders::Event() const
{
    return ValeurSelonNumero(NumeroBalise::Event);
}
QString THeaders::Site() const
{
    return ValeurSelonNumero(NumeroBalise::Site);
}
QString THeaders::Date() const
{
    return ValeurSelonNumero(NumeroBalise::Date);
}
QString THeaders::Round() const
{
    return ValeurSelonNumero(NumeroBalise::Round);
}
QString THeaders::White() const
{
    return ValeurSelonNumero(NumeroBalise::White);
}
QString THeaders::Black() const
{
    return ValeurSelonNumero(NumeroBalise::Black);
}
QString THeaders::Result() const
{
    return ValeurSelonNumero(NumeroBalise::Result);
}
QString THeaders::WhiteElo() const
{
    return ValeurSelonNumero(NumeroBalise::WhiteElo);
}
QString THeaders::BlackElo() const
{
    return ValeurSelonNumero(NumeroBalise::BlackElo);
}
QString THeaders::ECO() const
{
    return ValeurSelonNumero(NumeroBalise::ECO);
}

// Compacting first makes index count tags only, from 0 to Count() - 1; beyond that, at() throws.
// Removing a tag shifts the indexes of those after it.
QString THeaders::Nom(int index) const
{
    Compacter();
    return Table().Nom(FEntrees.at(static_cast<std::size_t>(index)).Nom);
}

QString THeaders::NomEcrit(int index) const
{
    Compacter();
    return Table().Orthographe(FEntrees.at(static_cast<std::size_t>(index)).Nom);
}

QString THeaders::Valeur(int index) const
{
    Compacter();
    return ValeurDe(FEntrees.at(static_cast<std::size_t>(index)));
}

QStringList THeaders::Lignes() const
{
    QStringList lignes;
    for (int i = 0; i < Count(); ++i)
        lignes.append(Nom(i) + u'=' + Valeur(i));
    return lignes;
}

// The source is released too, which is possible only because the entries pointing into it are
// gone.
void THeaders::Clear()
{
    FEntrees.clear();
    FPositions.clear();
    FSupprimees = 0;
    FValeurs.clear();
    FSource.reset();
}

} // namespace dorvalex
