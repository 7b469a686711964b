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

class TTableDesNoms
{
public:
    TTableDesNoms()
    {
        for (const char* nom :
            {"EVENT", "SITE", "DATE", "ROUND", "WHITE", "BLACK", "RESULT", "WHITEELO", "BLACKELO", "ECO"})
            Numero(QString::fromLatin1(nom));
    }

    quint32 Numero(const QString& nomMajuscule)
    {
        const QMutexLocker verrou(&FVerrou);
        const auto trouve = FNumeros.constFind(nomMajuscule);
        if (trouve != FNumeros.cend())
            return *trouve;
        const auto numero = static_cast<quint32>(FNoms.size());
        FNoms.append(nomMajuscule);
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

private:
    mutable QMutex FVerrou;
    QHash<QString, quint32> FNumeros;
    QStringList FNoms;
};

TTableDesNoms& Table()
{
    static TTableDesNoms table;
    return table;
}

} // namespace

void THeaders::SetHeader(const QString& nom, const QString& valeur)
{
    const quint32 numero = Table().Numero(nom.toUpper());
    Stocker(numero, TEntree {numero, 0, 0}, &valeur);
}

void THeaders::SetHeaderSource(const std::shared_ptr<const TSourcePgn>& source, qsizetype debutNom,
    qsizetype longueurNom, qsizetype debutValeur, qsizetype longueurValeur)
{
    if (FSource != source)
        FSource = source;
    // Names are few and short: keep those already read, by their bytes in each encoding,
    // and skip the table's lock for them.
    thread_local QHash<QByteArray, quint32> connus[2];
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
        numero = Table().Numero(nom.toUpper());
        derniers.insert(QByteArray(brut.constData(), brut.size()), numero);
    }
    Stocker(numero, TEntree {numero, static_cast<quint32>(longueurValeur), debutValeur}, nullptr);
}

void THeaders::Stocker(quint32 nom, TEntree entree, const QString* valeur)
{
    const bool vide = valeur ? valeur->isEmpty() : entree.Longueur == 0;
    auto existante
        = std::find_if(FEntrees.begin(), FEntrees.end(), [nom](const TEntree& e) { return e.Nom == nom; });
    if (vide) {
        if (existante != FEntrees.end()) {
            if (existante->Debut < 0)
                FValeurs[-1 - existante->Debut].clear();
            FEntrees.erase(existante);
        }
        return;
    }
    if (valeur) {
        // A value that replaces one stored by SetHeader takes its place in FValeurs.
        if (existante != FEntrees.end() && existante->Debut < 0) {
            FValeurs[-1 - existante->Debut] = *valeur;
            return;
        }
        FValeurs.append(*valeur);
        entree.Debut = -static_cast<qint64>(FValeurs.size());
    }
    if (existante != FEntrees.end())
        *existante = entree;
    else
        FEntrees.push_back(entree);
}

QString THeaders::ValeurDe(const TEntree& entree) const
{
    if (entree.Debut < 0)
        return FValeurs.at(-1 - entree.Debut);
    return FSource->Decoder(entree.Debut, entree.Longueur);
}

QString THeaders::ValeurSelonNumero(quint32 nom) const
{
    for (const TEntree& entree : FEntrees)
        if (entree.Nom == nom)
            return ValeurDe(entree);
    return {};
}

QString THeaders::GetHeader(const QString& nom) const
{
    quint32 numero = 0;
    if (!Table().Chercher(nom.toUpper(), numero))
        return {};
    return ValeurSelonNumero(numero);
}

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

QString THeaders::Nom(int index) const
{
    return Table().Nom(FEntrees.at(static_cast<std::size_t>(index)).Nom);
}

QString THeaders::Valeur(int index) const
{
    return ValeurDe(FEntrees.at(static_cast<std::size_t>(index)));
}

QStringList THeaders::Lignes() const
{
    QStringList lignes;
    for (int i = 0; i < Count(); ++i)
        lignes.append(Nom(i) + u'=' + Valeur(i));
    return lignes;
}

void THeaders::Clear()
{
    FEntrees.clear();
    FValeurs.clear();
    FSource.reset();
}

} // namespace dorvalex
