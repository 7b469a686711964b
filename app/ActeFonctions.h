#pragma once

#include <QString>

namespace dorvalex {

// Small services used all over the application: the program's folder and the busy cursor.
class TActeFonctions
{
public:
    // The folder that holds the settings file, with a '/' at its end: the executable's folder
    // when it is writable and the program is not installed (portable use), else the per-user
    // configuration folder.
    static QString DossierProgramme();
    // Folder given as it is, with one '/' appended when it does not end with one already;
    // an empty folder stays empty.
    static QString AvecSeparateur(const QString& dossier);

    // The first existing file of that relative name ("Pions2D.bmp", "sons/legal.wav") in the
    // executable's folder, the program's folder, then the installed data folder; empty if none.
    static QString FichierDonnees(const QString& nomRelatif);

    static void CurseurAttente();
    static void CurseurNormal();
};

} // namespace dorvalex
