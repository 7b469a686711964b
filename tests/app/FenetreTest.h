#pragma once

// A main window driven headless: settings in a temporary folder, message boxes, modal dialogs,
// sounds and the clock replaced by recorders the test can read and steer.
#include "Main.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace dorvalex::test {

struct TBanc
{
    QTemporaryDir Dossier;
    QStringList Messages;
    QStringList Erreurs;
    QList<int> Sons;
    QStringList Dialogues; // class names of the dialogs run, in order
    QString Livre; // the opening book "installed with the system": none unless a test gives one
    QString TableOuvertures; // the opening names "installed with the system": none unless given
    qint64 Horloge = 0;
    // Answers each modal dialog; the default cancels it.
    std::function<int(QDialog&)> Repondre = [](QDialog&) { return int(QDialog::Rejected); };
    std::unique_ptr<TfrmMain> Fenetre;

    QString FichierConfig() const { return Dossier.filePath(QStringLiteral("config.xml")); }

    // Writes a settings file; jeu is the content of Options/Jeu (instant moves unless given).
    void EcrireConfig(const QByteArray& jeu = QByteArray(), const QByteArray& affichage = QByteArray())
    {
        QFile f(FichierConfig());
        f.open(QIODevice::WriteOnly);
        const QByteArray vitesse
            = jeu.contains("<Vitesse>") ? QByteArray() : QByteArray("<Vitesse>0</Vitesse>");
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML><Options><Affichage>" + affichage
            + "</Affichage><Jeu>" + vitesse + jeu + "</Jeu></Options></XML>\n");
    }

    TEnvironnement Environnement(QStringList parametres = {}, bool demarrageAuto = false)
    {
        TEnvironnement env;
        env.DossierProgramme = Dossier.path();
        env.Parametres = std::move(parametres);
        env.Splash = false;
        env.LivreInstalle = Livre;
        env.TableOuvertures = TableOuvertures;
        env.DemarrageAutomatique = demarrageAuto;
        env.Information = [this](const QString& m) { Messages << m; };
        env.Erreur = [this](const QString& m) { Erreurs << m; };
        env.ExecuterDialogue = [this](QDialog& d) {
            Dialogues << QString::fromLatin1(d.metaObject()->className());
            return Repondre(d);
        };
        env.Son = [this](int kind) { Sons << kind; };
        env.Maintenant = [this] { return Horloge; };
        return env;
    }

    TfrmMain& Ouvrir(QStringList parametres = {}, bool demarrageAuto = false)
    {
        Fenetre.reset();
        Fenetre = std::make_unique<TfrmMain>(Environnement(std::move(parametres), demarrageAuto));
        return *Fenetre;
    }

    // A new game between two people through the New game dialog.
    void NouvellePartieEntreHumains(
        const QString& blancs = QStringLiteral("Anne"), const QString& noirs = QStringLiteral("Bruno"));

    QByteArray LireConfig() const
    {
        QFile f(FichierConfig());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace dorvalex::test
