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

namespace {

// Installed layout: <prefix>/bin/dorvalex beside <prefix>/share/dorvalex, wherever the prefix is.
QString DossierDonneesInstallees(const QString& dossierExe)
{
    return dossierExe + QStringLiteral("/../share/dorvalex");
}

} // namespace

QString TActeFonctions::DossierProgramme()
{
    const QString dossierExe = QCoreApplication::applicationDirPath();
    // An installed program keeps each user's settings in their own folder, even where its
    // folder is writable (run by root, installed under a home folder): the program's folder
    // holds them only for a copy run where it was built or unpacked.
    const bool installe = QFileInfo(DossierDonneesInstallees(dossierExe)).isDir();
    if (!dossierExe.isEmpty() && !installe && QFileInfo(dossierExe).isWritable())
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
        DossierDonneesInstallees(dossierExe),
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
