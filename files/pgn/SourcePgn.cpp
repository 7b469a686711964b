#include "SourcePgn.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <utility>

namespace dorvalex {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// Code points of the bytes 0x80 to 0x9F; the five bytes Windows-1252 leaves undefined
// keep their own value, as browsers decode them.
constexpr char16_t kPlage80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool CommenceParBom(const QByteArray& octets)
{
    return octets.startsWith(QByteArrayView(kBom, 3));
}

} // namespace

TSourcePgn::TSourcePgn(QByteArray octets)
    : FOctets(std::move(octets))
{
    // A file in UTF-16 (said by its byte-order mark, either byte order) is read as the same
    // text in UTF-8: the reader above and every writer work on UTF-8 bytes.
    const bool petitBoutien = FOctets.startsWith(QByteArrayView("\xFF\xFE", 2));
    const bool grandBoutien = FOctets.startsWith(QByteArrayView("\xFE\xFF", 2));
    if (petitBoutien || grandBoutien) {
        QStringDecoder decodeur(petitBoutien ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
            QStringDecoder::Flag::Stateless);
        const QString texte = decodeur(QByteArrayView(FOctets).sliced(2));
        FOctets = texte.toUtf8();
        return;
    }
    if (CommenceParBom(FOctets))
        FDebut = 3;
    FUtf8 = QByteArrayView(Donnees(), Taille()).isValidUtf8();
}

QString TSourcePgn::Decoder(qsizetype debut, qsizetype longueur) const
{
    const char* octets = Donnees() + debut;
    if (FUtf8)
        return QString::fromUtf8(octets, longueur);
    // Games appended by different programs: each line is read in its own encoding, so
    // that a name in UTF-8 stays right beside one in Windows-1252.
    QString texte;
    texte.reserve(longueur);
    qsizetype i = 0;
    while (i < longueur) {
        qsizetype fin = i;
        while (fin < longueur && octets[fin] != '\n' && octets[fin] != '\r')
            ++fin;
        const QByteArrayView ligne(octets + i, fin - i);
        texte += ligne.isValidUtf8() ? QString::fromUtf8(ligne)
                                     : DecoderWindows1252(ligne.data(), ligne.size());
        while (fin < longueur && (octets[fin] == '\n' || octets[fin] == '\r'))
            texte += QChar(static_cast<char16_t>(octets[fin++]));
        i = fin;
    }
    return texte;
}

QString DecoderWindows1252(const char* octets, qsizetype longueur)
{
    QString texte(longueur, Qt::Uninitialized);
    char16_t* sortie = reinterpret_cast<char16_t*>(texte.data());
    for (qsizetype i = 0; i < longueur; ++i) {
        const auto octet = static_cast<unsigned char>(octets[i]);
        sortie[i] = (octet >= 0x80 && octet <= 0x9F) ? kPlage80[octet - 0x80] : char16_t(octet);
    }
    return texte;
}

QString DecoderTexteFichier(const QByteArray& octets)
{
    const TSourcePgn source(octets);
    return source.Decoder(0, source.Taille());
}

QStringList DecouperLignes(const QString& texte)
{
    QStringList lignes;
    const qsizetype n = texte.size();
    qsizetype debut = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lignes.append(texte.mid(debut, i - debut));
        if (c == u'\r' && i + 1 < n && texte.at(i + 1) == u'\n')
            ++i;
        debut = i + 1;
    }
    if (debut < n)
        lignes.append(texte.mid(debut));
    return lignes;
}

} // namespace dorvalex
