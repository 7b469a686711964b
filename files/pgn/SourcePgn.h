#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dorvalex {

// The bytes of one game file as read, shared by the games cut out of it: tag values and
// move texts are decoded from them only when asked for. The text is UTF-8 when the bytes
// are valid UTF-8 (a leading byte-order mark is skipped); otherwise each line is UTF-8 when
// its bytes are, else Windows-1252, the code page of files written by older Windows programs
// (a file may hold games appended by programs of both kinds). A file in UTF-16, with its
// byte-order mark, is turned into UTF-8 first.
class TSourcePgn
{
public:
    explicit TSourcePgn(QByteArray octets);

    // The bytes of the text, byte-order mark excluded.
    const char* Donnees() const { return FOctets.constData() + FDebut; }
    qsizetype Taille() const { return FOctets.size() - FDebut; }
    bool EstUtf8() const { return FUtf8; }

    // Decodes the bytes [debut, debut + longueur) of the text.
    QString Decoder(qsizetype debut, qsizetype longueur) const;

private:
    QByteArray FOctets;
    qsizetype FDebut = 0;
    bool FUtf8 = true;
};

// Bytes in Windows-1252 to text.
QString DecoderWindows1252(const char* octets, qsizetype longueur);
// A whole file's bytes to text, by the rule above.
QString DecoderTexteFichier(const QByteArray& octets);

// Splits a text into lines the way the program's text files are read: a line ends at CR,
// at LF or at CR LF; a final line break does not start an empty line.
QStringList DecouperLignes(const QString& texte);

} // namespace dorvalex
