#include "Revue.h"

#include "OptionUci.h"

#include <algorithm>

namespace dorvalex {

void ReglerPourRevue(const TMoteurConnu& moteur, TClientUci& client)
{
    EnvoyerValeurs(moteur, client);
    const QList<TOptionUci>& options = client.Options();
    const auto regler = [&](const char* nom, TOptionUci::TType type, const QString& valeur) {
        const TOptionUci* option = TrouverOption(options, QLatin1String(nom));
        if (option && option->Type == type)
            client.DefinirOption(option->Nom, valeur);
    };
    const auto auMaximum = [&](const char* nom) {
        if (const TOptionUci* option = TrouverOption(options, QLatin1String(nom)))
            if (option->Type == TOptionUci::TType::Spin)
                client.DefinirOption(option->Nom, QString::number(option->Max));
    };
    // A strength set for playing would weaken the judge.
    regler("UCI_LimitStrength", TOptionUci::TType::Check, QStringLiteral("false"));
    auMaximum("Skill Level");
    auMaximum("Level");
    // The positions are shared between processes, one per core.
    regler("Threads", TOptionUci::TType::Spin, QStringLiteral("1"));
    regler("UCI_AnalyseMode", TOptionUci::TType::Check, QStringLiteral("true"));
}

TRevue::TRevue(QObject* parent)
    : QObject(parent)
{ }

TRevue::~TRevue()
{
    Fermer();
}

void TRevue::Lancer(const TPartieUci& partie, const TReglages& reglages)
{
    Fermer();
    FPartie = partie;
    FReglages = reglages;
    const int positions = partie.Positions();
    FEvaluations.assign(static_cast<std::size_t>(positions), TEvaluation());
    FFaites = 0;
    // Taken from the end of the list: the last position first.
    FAFaire.clear();
    const int aChercher = partie.Fin.Connue ? positions - 1 : positions;
    for (int k = 0; k < aChercher; ++k)
        FAFaire.push_back(k);
    if (partie.Fin.Connue) {
        FEvaluations.back() = partie.Fin;
        ++FFaites;
    }

    const int processus = std::clamp(reglages.Processus, 1, std::max(1, static_cast<int>(FAFaire.size())));
    FPostes.resize(static_cast<std::size_t>(processus));
    for (std::size_t i = 0; i < FPostes.size(); ++i) {
        auto* client = new TClientUci(this);
        client->SetDelais(reglages.Delais);
        client->SetNomAffiche(reglages.Moteur.Nom);
        FPostes[i].Client = client;
        // The postes stay where they are until Fermer, which disconnects them first.
        connect(client, &TClientUci::Pret, this, [this, i] { Regler(FPostes[i]); });
        connect(client, &TClientUci::Info, this,
            [this, i](const TInfoUci& info) { ScoreRecu(FPostes[i], info); });
        connect(client, &TClientUci::MeilleurCoup, this, [this, i] { PositionFinie(i); });
        connect(client, &TClientUci::Erreur, this, &TRevue::Echouer);
    }
    emit Progression(FFaites, Total());
    if (FAFaire.empty() && FFaites == Total()) {
        Fermer();
        emit Terminee();
        return;
    }
    // An engine that cannot start fails at once, which ends the review.
    const int seance = FSeance;
    for (std::size_t i = 0; i < FPostes.size() && seance == FSeance; ++i)
        FPostes[i].Client->Demarrer(reglages.Moteur.Chemin);
}

void TRevue::Annuler()
{
    Fermer();
}

void TRevue::Regler(TPoste& poste)
{
    // Pret comes again after each "isready": the engine is set once.
    if (poste.Regle)
        return;
    poste.Regle = true;
    ReglerPourRevue(FReglages.Moteur, *poste.Client);
    poste.Client->NouvellePartie();
    Suivante(poste);
}

void TRevue::Suivante(TPoste& poste)
{
    poste.Position = -1;
    if (FAFaire.empty()) {
        // The last engine to finish ends the review.
        const bool fini
            = std::none_of(FPostes.cbegin(), FPostes.cend(), [](const TPoste& p) { return p.Position >= 0; });
        if (fini && FFaites == Total()) {
            Fermer();
            CompleterScoresManquants();
            emit Terminee();
        }
        return;
    }
    poste.Position = FAFaire.back();
    FAFaire.pop_back();
    poste.Score = TInfoUci();
    poste.Client->DefinirPosition(FPartie.Depart, FPartie.Coups.mid(0, poste.Position));
    TLimitesUci limites;
    limites.TempsParCoupMs = FReglages.TempsParPositionMs;
    poste.Client->Chercher(limites);
}

void TRevue::ScoreRecu(TPoste& poste, const TInfoUci& info)
{
    if (poste.Position < 0 || !info.ScoreConnu || info.MultiPv != 1)
        return;
    // The deepest exact score; a bound only while there is none.
    if (info.Borne && poste.Score.ScoreConnu && !poste.Score.Borne)
        return;
    poste.Score = info;
}

void TRevue::PositionFinie(std::size_t i)
{
    TPoste& poste = FPostes[i];
    if (poste.Position < 0)
        return;
    FEvaluations[static_cast<std::size_t>(poste.Position)]
        = EvaluationBlancs(poste.Score, FPartie.BlancsAuTrait(poste.Position));
    poste.Position = -1;
    ++FFaites;
    const int seance = FSeance;
    emit Progression(FFaites, Total());
    // A listener may have cancelled the review, or started another.
    if (seance == FSeance)
        Suivante(FPostes[i]);
}

void TRevue::CompleterScoresManquants()
{
    // An engine answers a lone legal move at once, without a score: that move loses nothing,
    // so the position is worth the one after it.
    for (std::size_t k = FEvaluations.size(); k-- > 1;)
        if (!FEvaluations[k - 1].Connue)
            FEvaluations[k - 1] = FEvaluations[k];
}

void TRevue::Echouer(const QString& message)
{
    Fermer();
    emit Erreur(message);
}

void TRevue::Fermer()
{
    for (TPoste& poste : FPostes) {
        poste.Client->disconnect(this);
        poste.Client->Quitter();
        // This may run inside one of the client's signals.
        poste.Client->deleteLater();
    }
    FPostes.clear();
    FAFaire.clear();
    ++FSeance;
}

} // namespace dorvalex
