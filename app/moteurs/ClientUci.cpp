/*
 * Runs a UCI chess engine as a child process: commands are written to it as lines, and its output
 * is cut into lines, parsed and passed on as signals. Starting goes through "uci", "uciok",
 * "isready" and "readyok"; requests made meanwhile wait in FEnAttente and are sent in order once
 * the engine is ready. A search keeps a copy of its position, on which the engine's move is
 * replayed by the program's own rules before it is announced. FRecherches counts the searches not
 * yet answered, so that the answer to a replaced search is not taken for the newer one's. Failures
 * end in Echouer, which lets go of the process and then emits Erreur.
 */
#include "ClientUci.h"

#include "ChessGame.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <unistd.h>
#include <utility>

namespace dorvalex {

namespace {

// Keywords of an "info" line, which end a line of play.
bool EstMotCleInfo(const QString& mot)
{
    static const QStringList motsCles {"depth", "seldepth", "time", "nodes", "pv", "multipv", "score",
        "currmove", "currmovenumber", "hashfull", "nps", "tbhits", "sbhits", "cpuload", "string",
        "refutation", "currline"};
    return motsCles.contains(mot);
}

// Splits on runs of white space, so no word is empty; a blank line gives an empty list, on which
// first() must not be called.
QStringList Mots(const QString& ligne)
{
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    return ligne.split(blancs, Qt::SkipEmptyParts);
}

} // namespace

// Plays a move written as its two squares plus a promotion letter: "e7e8q" goes from e7 to e8 and
// makes a queen. False means the move was refused.
bool JouerCoupUci(TChessGame& partie, const QString& coup)
{
    if (coup.size() < 4 || coup.size() > 5)
        return false;
    const Square depart = StrToSquare(coup.left(2).toStdString());
    const Square arrivee = StrToSquare(coup.mid(2, 2).toStdString());
    if (depart == None || arrivee == None || !partie.IsLegalMove(depart, arrivee))
        return false;
    // Read before the move is played, while the piece still stands on its departure square.
    const char piece = partie.Piece(depart);
    // Upper case is White: 'P' promotes on rank 8, 'p' on rank 1. The letter must be there exactly
    // when the move promotes, so "e7e8" by a pawn and "e2e4q" are both refused.
    const bool promotion = (piece == 'P' && RankOf(arrivee) == 8) || (piece == 'p' && RankOf(arrivee) == 1);
    if (coup.size() == 5) {
        const char lettre = coup.at(4).toLatin1();
        if (!promotion || QByteArrayView("qrbn").indexOf(lettre) < 0)
            return false;
        // Has to come before ExecuteMove, which is given only the two squares.
        partie.SetPromotionPiece(lettre);
    } else {
        if (promotion)
            return false;
    }
    return partie.ExecuteMove(depart, arrivee);
}

namespace {

// The game from that start with those moves; false when one of them is not legal.
bool Rejouer(TChessGame& partie, const TPositionDepart& depart, const QStringList& coups)
{
    // The replay stops at the first refused move and leaves the game there; an empty list of moves
    // succeeds.
    partie.NewGameFrom(depart);
    return std::all_of(
        coups.cbegin(), coups.cend(), [&partie](const QString& coup) { return JouerCoupUci(partie, coup); });
}

} // namespace

// Parses one "info" line: "info depth 12 score cp 35 pv e2e4 e7e5" gives depth 12, score 35 and a
// line of two moves. Unknown words are skipped one at a time. When the line is not an "info" line,
// the caller's structure is left as it was.
bool LireInfoUci(const QString& ligne, TInfoUci& info)
{
    const QStringList mots = Mots(ligne);
    if (mots.isEmpty() || mots.first() != QLatin1String("info"))
        return false;
    TInfoUci lue;
    // The loop moves i itself: past the keyword at once, then past the words that keyword takes.
    // At the end of the line suivant is empty and converts to 0.
    for (qsizetype i = 1; i < mots.size();) {
        const QString& mot = mots.at(i++);
        const QString suivant = i < mots.size() ? mots.at(i) : QString();
        if (mot == QLatin1String("depth")) {
            lue.Profondeur = suivant.toInt();
            ++i;
        } else if (mot == QLatin1String("nodes")) {
            lue.Noeuds = suivant.toLongLong();
            ++i;
        } else if (mot == QLatin1String("nps")) {
            lue.Nps = suivant.toLongLong();
            ++i;
        } else if (mot == QLatin1String("time")) {
            lue.TempsMs = suivant.toInt();
            ++i;
        } else if (mot == QLatin1String("multipv")) {
            lue.MultiPv = suivant.toInt();
            ++i;
        } else if (mot == QLatin1String("score")) {
            bool ok = false;
            // After "score", i is on the kind and i + 1 on the number. Unless both are understood,
            // i stays put and the words are looked at in turn like any others.
            const int valeur = i + 1 < mots.size() ? mots.at(i + 1).toInt(&ok) : 0;
            if (ok && (suivant == QLatin1String("cp") || suivant == QLatin1String("mate"))) {
                lue.ScoreConnu = true;
                lue.Mat = suivant == QLatin1String("mate");
                lue.Score = valeur;
                i += 2;
            }
        } else if (mot == QLatin1String("lowerbound") || mot == QLatin1String("upperbound")) {
            lue.Borne = true;
        } else if (mot == QLatin1String("pv")) {
            // The line of play has no length of its own: it runs to the next keyword or to the end
            // of the line.
            while (i < mots.size() && !EstMotCleInfo(mots.at(i)))
                lue.Pv << mots.at(i++);
        } else if (mot == QLatin1String("string")) {
            // The rest is free text, whose words could otherwise be mistaken for keywords.
            break;
        }
    }
    info = lue;
    return true;
}

TClientUci::TClientUci(QObject* parent)
    : QObject(parent)
{
    for (QTimer* minuterie : {&FDelaiReponse, &FDelaiArret, &FFinTempsParCoup, &FDelaiFin})
        minuterie->setSingleShot(true);
    // The same timer covers the wait for "uciok" and for "readyok"; FUciOk tells which message
    // fits.
    connect(&FDelaiReponse, &QTimer::timeout, this, [this] {
        Echouer(FUciOk ? tr("Le moteur « %1 » ne répond plus.").arg(NomAffiche())
                       : tr("Le programme « %1 » ne répond pas comme un moteur UCI.").arg(NomAffiche()));
    });
    connect(&FDelaiArret, &QTimer::timeout, this,
        [this] { Echouer(tr("Le moteur « %1 » ne répond plus.").arg(NomAffiche())); });
    // A search with a time per move that overruns it is stopped, and must then answer.
    connect(&FFinTempsParCoup, &QTimer::timeout, this, &TClientUci::Arreter);
    connect(&FDelaiFin, &QTimer::timeout, this, &TClientUci::TuerProcessus);
    // The engines end with the program even when their client outlives the event loop.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &TClientUci::FermerMaintenant);
}

TClientUci::~TClientUci()
{
    FermerMaintenant();
}

// The display name comes first, then the name the engine gave in "id name", then the file name,
// which is there even when the engine never answered.
QString TClientUci::NomAffiche() const
{
    if (!FNomAffiche.isEmpty())
        return FNomAffiche;
    if (!FNom.isEmpty())
        return FNom;
    return QFileInfo(FChemin).fileName();
}

// Ends any engine already running, resets what was learnt from it, then launches the new one. It
// returns before the engine is ready; failures are reported through Erreur.
void TClientUci::Demarrer(const QString& chemin, const QStringList& arguments)
{
    FermerMaintenant();
    FChemin = chemin;
    FNom.clear();
    FAuteur.clear();
    FOptions.clear();
    FUciOk = false;
    FQuitteDemande = false;
    FTampon.clear();
    FVolumeAvantUciOk = 0;
    FPretsAttendus = 0;
    FRecherches = 0;

    // A name without a slash is looked up in the PATH; findExecutable returns an empty string when
    // nothing matches.
    QString programme = chemin;
    if (!chemin.contains(QLatin1Char('/')))
        programme = QStandardPaths::findExecutable(chemin);
    const QFileInfo fichier(programme);
    if (programme.isEmpty() || !fichier.exists()) {
        Echouer(tr("Le moteur « %1 » est introuvable : %2").arg(NomAffiche(), chemin));
        return;
    }
    if (!fichier.isFile() || !fichier.isExecutable()) {
        Echouer(tr("Le fichier « %1 » n'est pas un programme exécutable.").arg(chemin));
        return;
    }

    FProcessus = new QProcess(this);
    FProcessus->setProgram(fichier.absoluteFilePath());
    FProcessus->setArguments(arguments);
    // Engines find their own files (networks, books) beside them.
    FProcessus->setWorkingDirectory(fichier.absolutePath());
    FProcessus->setStandardErrorFile(QProcess::nullDevice());
    if (FPrioriteReduite) {
        // Runs in the child before the engine's program replaces it.
        FProcessus->setChildProcessModifier([] {
            // Lowering one's own priority does not fail for want of rights; nothing to do if it did.
            [[maybe_unused]] const int priorite = ::nice(10);
        });
    }
    // Connected before start(), so that a failure to launch is reported too.
    connect(FProcessus, &QProcess::readyReadStandardOutput, this, &TClientUci::LireSortie);
    connect(FProcessus, &QProcess::finished, this, &TClientUci::ProcessusTermine);
    connect(FProcessus, &QProcess::errorOccurred, this, &TClientUci::ProcessusEnErreur);
    FEtat = TEtat::Demarrage;
    FProcessus->start();
    Envoyer(QStringLiteral("uci"));
    FDelaiReponse.start(FDelais.Demarrage);
}

void TClientUci::Envoyer(const QString& ligne)
{
    // One command per line: a value holding a line end cannot slip in another command.
    QString commande = ligne;
    commande.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Without a process the command is simply dropped.
    if (FProcessus)
        FProcessus->write((commande + QLatin1Char('\n')).toUtf8());
}

// Queues the action while the engine starts, otherwise runs it at once if a process is there and
// has not been told to quit. In the remaining case the action is dropped without a signal.
void TClientUci::QuandPret(const std::function<void()>& action)
{
    if (FEtat == TEtat::Demarrage)
        FEnAttente << action;
    else if (FProcessus && !FQuitteDemande)
        action();
}

// Counts the "isready" sent, since Pret is emitted only when the last one is answered. A delay
// already running is not restarted, so repeated requests cannot put off the detection of a silent
// engine.
void TClientUci::DemanderPret(int delaiMs)
{
    ++FPretsAttendus;
    Envoyer(QStringLiteral("isready"));
    if (!FDelaiReponse.isActive())
        FDelaiReponse.start(delaiMs);
}

void TClientUci::DefinirOption(const QString& nom, const QString& valeur)
{
    // A null value sends the option's name alone, as for a button; an empty but non-null one still
    // sends the "value" part. The two-argument arg() fills both places in one pass, so a "%2"
    // inside the name is left alone.
    const QString ligne = valeur.isNull() ? QStringLiteral("setoption name %1").arg(nom)
                                          : QStringLiteral("setoption name %1 value %2").arg(nom, valeur);
    QuandPret([this, ligne] { Envoyer(ligne); });
}

void TClientUci::NouvellePartie()
{
    // The "isready" makes the engine confirm that it has finished preparing for the new game; Pret
    // follows its answer.
    QuandPret([this] {
        Envoyer(QStringLiteral("ucinewgame"));
        DemanderPret(FDelais.Pret);
    });
}

// For instance "position startpos moves e2e4 e7e5"; any other start is written out as a FEN.
QString TClientUci::CommandePosition(const TPositionDepart& depart, const QStringList& coups)
{
    QString ligne = depart == PositionInitiale()
        ? QStringLiteral("position startpos")
        : QStringLiteral("position fen ") + QString::fromStdString(EcrireFen(depart));
    if (!coups.isEmpty())
        ligne += QStringLiteral(" moves ") + coups.join(QLatin1Char(' '));
    return ligne;
}

void TClientUci::DefinirPosition(const TPositionDepart& depart, const QStringList& coups)
{
    // FDepart and FCoups change only when the command is really sent, so they match what the
    // engine was last told.
    QuandPret([this, depart, coups] {
        FDepart = depart;
        FCoups = coups;
        Envoyer(CommandePosition(depart, coups));
    });
}

void TClientUci::Chercher(const TLimitesUci& limites)
{
    // A search still waiting for the engine is dropped by a newer one or by a stop.
    const int numero = ++FNumeroRecherche;
    // Two searches asked for during the start get numbers 1 and 2, and only the second is
    // launched; an Arreter in between or after raises the number again and drops those before it.
    QuandPret([this, limites, numero] {
        if (numero == FNumeroRecherche)
            LancerRecherche(limites);
    });
}

void TClientUci::LancerRecherche(const TLimitesUci& limites)
{
    // The search under way ends first; its move is then not taken for this one's.
    if (FRecherches > 0)
        Envoyer(QStringLiteral("stop"));
    QStringList mots {QStringLiteral("go")};
    // Limits of zero or less are left out of the command.
    const auto ajouter = [&mots](const char* motCle, int valeur) {
        if (valeur > 0)
            mots << QLatin1String(motCle) << QString::number(valeur);
    };
    ajouter("wtime", limites.TempsBlancsMs);
    ajouter("btime", limites.TempsNoirsMs);
    ajouter("winc", limites.IncrementBlancsMs);
    ajouter("binc", limites.IncrementNoirsMs);
    ajouter("movestogo", limites.CoupsAvantControle);
    ajouter("depth", limites.Profondeur);
    ajouter("movetime", limites.TempsParCoupMs);
    if (limites.Infinie)
        mots << QStringLiteral("infinite");
    // Copied because DefinirPosition may change FDepart and FCoups before the engine answers this
    // search.
    FDepartRecherche = FDepart;
    FCoupsRecherche = FCoups;
    ++FRecherches;
    FEtat = TEtat::Recherche;
    // That delay belonged to a stop of the previous search; left running, it would report the
    // engine as silent during this one.
    FDelaiArret.stop();
    Envoyer(mots.join(QLatin1Char(' ')));
    // The engine gets its time per move plus a margin of FDelais.Arret before Arreter steps in.
    if (limites.TempsParCoupMs > 0 && !limites.Infinie)
        FFinTempsParCoup.start(limites.TempsParCoupMs + FDelais.Arret);
    else
        FFinTempsParCoup.stop();
}

// Only asks for the end: the state stays Recherche until "bestmove" arrives, and that move is
// still announced. During the start there is nothing to stop, so the waiting search is cancelled
// by its number.
void TClientUci::Arreter()
{
    FFinTempsParCoup.stop();
    if (FEtat == TEtat::Demarrage) {
        ++FNumeroRecherche;
        return;
    }
    // While a stop is already waiting for its answer, a second call neither sends another nor
    // extends the delay.
    if (FEtat != TEtat::Recherche || FDelaiArret.isActive())
        return;
    Envoyer(QStringLiteral("stop"));
    FDelaiArret.start(FDelais.Arret);
}

// Ends the engine without blocking: ProcessusTermine cleans up when it exits, and FDelaiFin kills
// it if it takes too long. FermerMaintenant does the same job by waiting.
void TClientUci::Quitter()
{
    if (!FProcessus || FQuitteDemande)
        return;
    FQuitteDemande = true;
    FEnAttente.clear();
    FDelaiReponse.stop();
    FDelaiArret.stop();
    FFinTempsParCoup.stop();
    Envoyer(QStringLiteral("quit"));
    FDelaiFin.start(FDelais.Fin);
}

// Blocks until the engine has ended, for up to FDelais.Fin after "quit" and as long again after a
// kill. It emits no Erreur.
void TClientUci::FermerMaintenant()
{
    for (QTimer* minuterie : {&FDelaiReponse, &FDelaiArret, &FFinTempsParCoup, &FDelaiFin})
        minuterie->stop();
    FEnAttente.clear();
    FEtat = TEtat::Arrete;
    if (!FProcessus)
        return;
    QProcess* processus = FProcessus;
    FProcessus = nullptr;
    // Disconnected before the waits, because waitForFinished can emit the process's signals, and
    // this ending would then be taken for an unexpected one.
    processus->disconnect(this);
    if (processus->state() != QProcess::NotRunning) {
        processus->write("quit\n");
        if (!processus->waitForFinished(FDelais.Fin)) {
            processus->kill();
            processus->waitForFinished(FDelais.Fin);
        }
    }
    delete processus;
}

void TClientUci::TuerProcessus()
{
    if (FProcessus && FProcessus->state() != QProcess::NotRunning)
        FProcessus->kill();
}

// Clears the timers, the queue and the process before emitting, so a receiver of Erreur finds the
// client stopped and can call Demarrer straight away.
void TClientUci::Echouer(const QString& message)
{
    for (QTimer* minuterie : {&FDelaiReponse, &FDelaiArret, &FFinTempsParCoup, &FDelaiFin})
        minuterie->stop();
    FEnAttente.clear();
    FEtat = TEtat::Arrete;
    if (FProcessus) {
        QProcess* processus = FProcessus;
        FProcessus = nullptr;
        processus->disconnect(this);
        // Gone once the system has ended it (this may run inside one of its signals), or with
        // the client if the client goes first.
        if (processus->state() == QProcess::NotRunning) {
            processus->deleteLater();
        } else {
            connect(processus, &QProcess::finished, processus, &QObject::deleteLater);
            processus->kill();
        }
    }
    emit Erreur(message);
}

// Only a failed launch is handled here, as QProcess emits no finished() for it; a crash does emit
// it and is reported by ProcessusTermine. The error text is read before Echouer resets FProcessus.
void TClientUci::ProcessusEnErreur(QProcess::ProcessError erreur)
{
    if (erreur == QProcess::FailedToStart)
        Echouer(
            tr("Le moteur « %1 » n'a pas pu être lancé : %2").arg(NomAffiche(), FProcessus->errorString()));
}

void TClientUci::ProcessusTermine()
{
    if (FQuitteDemande) {
        FDelaiFin.stop();
        FEtat = TEtat::Arrete;
        FProcessus->disconnect(this);
        // Not deleted directly, since this runs inside one of the process's own signals.
        FProcessus->deleteLater();
        FProcessus = nullptr;
        return;
    }
    Echouer(tr("Le moteur « %1 » s'est arrêté de façon inattendue.").arg(NomAffiche()));
}

// Output arrives in pieces that may cut a line anywhere: from "readyok\ninf" the first line is
// handled and "inf" stays in FTampon for the next call.
void TClientUci::LireSortie()
{
    // Kept only to be compared after each line, as handling one may replace or drop FProcessus.
    const QProcess* processus = FProcessus;
    const QByteArray lu = FProcessus->readAllStandardOutput();
    if (!FUciOk) {
        // Limits how much a program that is no UCI engine can print before it is given up.
        FVolumeAvantUciOk += lu.size();
        if (FVolumeAvantUciOk > VolumeAvantUciOkMax) {
            Echouer(tr("Le programme « %1 » ne répond pas comme un moteur UCI.").arg(NomAffiche()));
            return;
        }
    }
    FTampon += lu;
    const QString tropLongues = FUciOk
        ? tr("Le moteur « %1 » envoie des lignes trop longues.").arg(NomAffiche())
        : tr("Le programme « %1 » ne répond pas comme un moteur UCI.").arg(NomAffiche());
    qsizetype debut = 0;
    for (qsizetype fin = FTampon.indexOf('\n'); fin >= 0; fin = FTampon.indexOf('\n', debut)) {
        if (fin - debut > LongueurLigneMax) {
            Echouer(tropLongues);
            return;
        }
        const QString ligne = QString::fromUtf8(FTampon.mid(debut, fin - debut)).trimmed();
        debut = fin + 1;
        if (!ligne.isEmpty())
            TraiterLigne(ligne);
        // A line may have ended this engine (an error) or started another.
        if (FProcessus != processus || !FProcessus)
            return;
    }
    FTampon.remove(0, debut);
    // An unfinished line is held to the same limit, otherwise output without line ends would make
    // the buffer grow endlessly.
    if (FTampon.size() > LongueurLigneMax)
        Echouer(tropLongues);
}

// Expects a line that is not blank, as LireSortie ensures. Receivers of LigneRecue may close the
// engine, hence the test that follows it.
void TClientUci::TraiterLigne(const QString& ligne)
{
    emit LigneRecue(ligne);
    if (!FProcessus)
        return;
    const QStringList mots = Mots(ligne);
    const QString& commande = mots.first();
    if (commande == QLatin1String("info")) {
        TInfoUci info;
        if (FEtat == TEtat::Recherche && LireInfoUci(ligne, info)
            && (info.ScoreConnu || info.Profondeur >= 0 || !info.Pv.isEmpty()))
            emit Info(info);
    } else if (commande == QLatin1String("bestmove")) {
        TraiterMeilleurCoup(ligne);
    } else if (commande == QLatin1String("readyok")) {
        // A "readyok" nobody asked for is ignored.
        if (FPretsAttendus > 0 && --FPretsAttendus == 0) {
            FDelaiReponse.stop();
            if (FEtat == TEtat::Demarrage) {
                FEtat = TEtat::Pret;
                // The state is already Pret and the queue already emptied, so an action that calls
                // QuandPret runs at once and does not disturb this loop. The queued actions go out
                // before Pret is emitted, so a search may already be under way by then.
                const QList<std::function<void()>> actions = std::exchange(FEnAttente, {});
                for (const auto& action : actions)
                    action();
            }
            emit Pret();
        }
    } else if (FUciOk) {
        return;
    } else if (commande == QLatin1String("uciok")) {
        FUciOk = true;
        // Stopped first because DemanderPret leaves a running timer alone; the wait for "readyok"
        // thus gets its full delay.
        FDelaiReponse.stop();
        DemanderPret(FDelais.Demarrage);
    } else if (commande == QLatin1String("option")) {
        TOptionUci option;
        // When a name is declared twice, the first declaration is kept.
        if (LireOptionUci(ligne, option) && !TrouverOption(FOptions, option.Nom))
            FOptions << option;
    } else if (commande == QLatin1String("id") && mots.size() > 2) {
        // Takes everything from the third word on, so that a name made of several words stays
        // whole.
        const QString texte = ligne.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty);
        if (mots.at(1) == QLatin1String("name"))
            FNom = texte;
        else if (mots.at(1) == QLatin1String("author"))
            FAuteur = texte;
    }
}

// Works on a game of its own. It is also false when the moves leading to the position cannot be
// replayed.
bool TClientUci::CoupLegal(const TPositionDepart& depart, const QStringList& coups, const QString& coup)
{
    TChessGame partie;
    return Rejouer(partie, depart, coups) && JouerCoupUci(partie, coup);
}

void TClientUci::TraiterMeilleurCoup(const QString& ligne)
{
    // With two searches unanswered, the first "bestmove" lowers the count to 1 and is ignored; the
    // second brings it to 0 and is used.
    if (FEtat != TEtat::Recherche || FRecherches == 0)
        return;
    // The answer to a search that was replaced by a newer one.
    if (--FRecherches > 0)
        return;
    FFinTempsParCoup.stop();
    FDelaiArret.stop();
    // Set before any signal, so that a receiver of MeilleurCoup can launch the next search.
    FEtat = TEtat::Pret;
    const QStringList mots = Mots(ligne);
    QString coup = mots.size() > 1 ? mots.at(1) : QString();
    const QString reflexion
        = mots.size() > 3 && mots.at(2) == QLatin1String("ponder") ? mots.at(3) : QString();
    // Both are ways of saying that there is no move.
    if (coup == QLatin1String("(none)") || coup == QLatin1String("0000"))
        coup.clear();
    // The engine is judged only on a position the rules here could replay and would play on
    // from: a third repetition, which they hold drawn at once, is not the end for it.
    TChessGame partie;
    if (!Rejouer(partie, FDepartRecherche, FCoupsRecherche) || partie.IsThreefoldRepetition()) {
        emit MeilleurCoup(coup, reflexion);
        return;
    }
    // No move is accepted only where the rules find none either, as in mate or stalemate.
    if (coup.isEmpty() && partie.HasLegalMove()) {
        Echouer(tr("Le moteur « %1 » n'a pas donné de coup.").arg(NomAffiche()));
        return;
    }
    if (!coup.isEmpty() && !JouerCoupUci(partie, coup)) {
        // The text comes from the engine and may be long, so the message shows at most 16
        // characters of it.
        Echouer(tr("Le moteur « %1 » a joué un coup illégal (%2).").arg(NomAffiche(), coup.left(16)));
        return;
    }
    emit MeilleurCoup(coup, reflexion);
}

} // namespace dorvalex
