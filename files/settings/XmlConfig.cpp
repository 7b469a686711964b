#include "XmlConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dorvalex {

namespace {

const QString kRacine = QStringLiteral("XML");
// The settings hold a few levels of elements. A file nested far deeper is not ours, and the
// document model and its writer would spend quadratic time and memory on it.
constexpr int kProfondeurMax = 64;

// True when elements nest deeper than kProfondeurMax; a malformed file is left to the parser.
bool TropProfond(const QByteArray& texte)
{
    QXmlStreamReader lecteur(texte);
    int profondeur = 0;
    while (!lecteur.atEnd()) {
        const QXmlStreamReader::TokenType jeton = lecteur.readNext();
        if (jeton == QXmlStreamReader::StartElement && ++profondeur > kProfondeurMax)
            return true;
        if (jeton == QXmlStreamReader::EndElement)
            --profondeur;
    }
    return false;
}

// The settings take a few kilobytes: a file a thousand times larger is not ours.
constexpr qint64 kTailleMax = 4 * 1024 * 1024;

// Opens the settings for reading: a regular file of sensible size only, so that a pipe, a
// device or a huge file never holds up the start. Returns the French reason when it cannot.
QString OuvrirReglages(QFile& fichier, const QString& nom)
{
#ifdef Q_OS_UNIX
    // Opened without waiting (a pipe would wait for a writer), then looked at.
    const int fd = ::open(QFile::encodeName(nom).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == EACCES ? QStringLiteral("accès refusé") : qt_error_string(errno);
    struct stat etat
    { };
    QString raison;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode))
        raison = QStringLiteral("ce n'est pas un fichier ordinaire");
    else if (etat.st_size > kTailleMax)
        raison = QStringLiteral("il est trop grand (plus de %1 Mo)").arg(kTailleMax / (1024 * 1024));
    else if (!fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        raison = fichier.errorString();
    if (!raison.isEmpty())
        ::close(fd);
    return raison;
#else
    const QFileInfo info(nom);
    if (!info.isFile())
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    if (info.size() > kTailleMax)
        return QStringLiteral("il est trop grand (plus de %1 Mo)").arg(kTailleMax / (1024 * 1024));
    fichier.setFileName(nom);
    return fichier.open(QIODevice::ReadOnly) ? QString() : fichier.errorString();
#endif
}

void EcrireNoeud(QXmlStreamWriter& w, const QDomNode& noeud)
{
    switch (noeud.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement e = noeud.toElement();
        w.writeStartElement(e.tagName());
        const QDomNamedNodeMap attributs = e.attributes();
        for (int i = 0; i < attributs.count(); ++i) {
            const QDomAttr a = attributs.item(i).toAttr();
            w.writeAttribute(a.name(), a.value());
        }
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
            EcrireNoeud(w, n);
        w.writeEndElement();
        break;
    }
    case QDomNode::TextNode:
        // Layout between elements is the writer's job; leaf text (an only child) is kept as it is.
        if (!noeud.toText().data().trimmed().isEmpty()
            || (noeud.previousSibling().isNull() && noeud.nextSibling().isNull()))
            w.writeCharacters(noeud.toText().data());
        break;
    case QDomNode::CDATASectionNode:
        w.writeCDATA(noeud.toCDATASection().data());
        break;
    case QDomNode::CommentNode:
        w.writeComment(noeud.toComment().data());
        break;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction pi = noeud.toProcessingInstruction();
        if (pi.target() != QLatin1String("xml"))
            w.writeProcessingInstruction(pi.target(), pi.data());
        break;
    }
    default:
        break;
    }
}

} // namespace

TXMLConfig::TXMLConfig()
{
    NouveauDocument();
}

void TXMLConfig::NouveauDocument()
{
    FDom = QDomDocument();
    FDom.appendChild(FDom.createElement(kRacine));
    FModifie = true;
}

TXMLXMLType TXMLConfig::XML()
{
    return {this, FDom.documentElement()};
}

QString TXMLConfig::Ouvrir(const QString& fileName)
{
    FNomFichier = fileName;
    FEcritureInterdite = false;
    QString message;

    QFile fichier;
    QString raison;
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink()) {
        // First start: a complete document of defaults, written at the end of the run.
        NouveauDocument();
    } else if (!(raison = OuvrirReglages(fichier, fileName)).isEmpty()) {
        message = MettreDeCote(raison);
    } else {
        // Bounded even if the file grew since it was looked at.
        const QByteArray texte = fichier.read(kTailleMax + 1);
        QDomDocument dom;
        QString erreur;
        int ligne = 0;
        int colonne = 0;
        if (texte.size() > kTailleMax) {
            message = MettreDeCote(
                QStringLiteral("il est trop grand (plus de %1 Mo)").arg(kTailleMax / (1024 * 1024)));
        } else if (TropProfond(texte)) {
            message = MettreDeCote(
                QStringLiteral("les éléments sont imbriqués sur plus de %1 niveaux").arg(kProfondeurMax));
        } else if (!dom.setContent(texte, &erreur, &ligne, &colonne)) {
            message = MettreDeCote(
                QStringLiteral("%1 (ligne %2, colonne %3)").arg(erreur).arg(ligne).arg(colonne));
        } else if (dom.documentElement().tagName() != kRacine) {
            message = MettreDeCote(QStringLiteral("l'élément racine n'est pas « %1 »").arg(kRacine));
        } else {
            FDom = dom;
            FModifie = false;
        }
    }
    XML().Completer();
    return message;
}

QString TXMLConfig::MettreDeCote(const QString& raison)
{
    NouveauDocument();
    // An earlier backup is kept: the next free name of config.xml.bak, .bak.1, .bak.2...
    QString copie = FNomFichier + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(copie); ++n)
        copie = FNomFichier + QStringLiteral(".bak.%1").arg(n);
    QString suite;
    if (QFile::rename(FNomFichier, copie)) {
        suite
            = QStringLiteral("Il a été conservé sous le nom « %1 » et les réglages par défaut sont utilisés.")
                  .arg(QFileInfo(copie).fileName());
    } else {
        FEcritureInterdite = true;
        suite = QStringLiteral("Il n'a pas pu être mis de côté : les réglages par défaut sont utilisés "
                               "et ne seront pas enregistrés.");
    }
    return QStringLiteral("Le fichier de configuration « %1 » est illisible : %2.\n\n%3")
        .arg(QDir::toNativeSeparators(FNomFichier), raison, suite);
}

QByteArray TXMLConfig::Texte() const
{
    QByteArray texte;
    QXmlStreamWriter w(&texte);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1); // one TAB per level
    w.writeStartDocument();
    for (QDomNode n = FDom.firstChild(); !n.isNull(); n = n.nextSibling())
        EcrireNoeud(w, n);
    w.writeEndDocument();
    return texte;
}

QString TXMLConfig::Enregistrer()
{
    if (!FModifie || FEcritureInterdite || FNomFichier.isEmpty())
        return {};
    QSaveFile fichier(FNomFichier);
    if (fichier.open(QIODevice::WriteOnly)) {
        const QByteArray texte = Texte();
        // flush() first: commit() would put a file whose buffered bytes failed in place.
        if (fichier.write(texte) == texte.size() && fichier.flush() && fichier.commit()) {
            FModifie = false;
            return {};
        }
    }
    return QStringLiteral("Impossible d'enregistrer les réglages dans « %1 » : %2.")
        .arg(QDir::toNativeSeparators(FNomFichier), fichier.errorString());
}

} // namespace dorvalex
