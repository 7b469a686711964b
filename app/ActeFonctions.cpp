#include "ActeFonctions.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace dorvalex {

QString TActeFonctions::AvecSeparateur(const QString& dossier)
{
    if (dossier.isEmpty() || dossier.endsWith(QLatin1Char('/')))
        return dossier;
    return dossier + QLatin1Char('/');
}

QString TActeFonctions::DossierProgramme()
{
    const QString dossierExe = QCoreApplication::applicationDirPath();
    if (!dossierExe.isEmpty() && QFileInfo(dossierExe).isWritable())
        return AvecSeparateur(dossierExe);
    const QString dossierUtilisateur = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dossierUtilisateur);
    return AvecSeparateur(dossierUtilisateur);
}

QString TActeFonctions::FichierDonnees(const QString& nomRelatif)
{
    const QString dossierExe = QCoreApplication::applicationDirPath();
    const QStringList dossiers {
        dossierExe,
        DossierProgramme(),
        // Installed layout: <prefix>/bin/dorvalex and <prefix>/share/dorvalex, wherever the prefix is.
        dossierExe + QStringLiteral("/../share/dorvalex"),
#ifdef DORVALEX_DATA_DIR
        QStringLiteral(DORVALEX_DATA_DIR),
#endif
    };
    for (const QString& dossier : dossiers) {
        if (dossier.isEmpty())
            continue;
        const QFileInfo fichier(QDir(dossier).filePath(nomRelatif));
        if (fichier.isFile())
            return fichier.absoluteFilePath();
    }
    return {};
}

void TActeFonctions::CurseurAttente()
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TActeFonctions::CurseurNormal()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace dorvalex
