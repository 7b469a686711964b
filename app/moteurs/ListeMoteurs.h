#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QString>

namespace dorvalex {

class TClientUci;
class TXMLConfig;

// One engine the player can choose: its name, its program, and the option values the player
// set (only those; the others keep the engine's defaults).
struct TMoteurConnu
{
    QString Nom;
    QString Chemin;
    // "dorvalex" or "stockfish" for the engines found on the system, which cannot be removed;
    // empty for an engine the player added.
    QString Integre;
    QMap<QString, QString> Valeurs;

    bool EstIntegre() const { return !Integre.isEmpty(); }
};

// The engines list, kept in the settings under Options/Moteurs: Dorvalex's own engine, the
// system's Stockfish when it is installed, then the engines added by their path. One row per
// engine, its name shown.
class TListeMoteurs : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr const char* IdDorvalex = "dorvalex";
    static constexpr const char* IdStockfish = "stockfish";

    using QAbstractListModel::QAbstractListModel;

    // Dorvalex's UCI engine: beside the program, in the build tree's engine folder, or in the
    // installed programs' folder; empty when none is found.
    static QString CheminMoteurDorvalex();
    // The system's Stockfish (in PATH or /usr/games); empty when it is not installed.
    static QString CheminStockfish();
    // The engines found on this system.
    static QList<TMoteurConnu> MoteursIntegres();

    // Reads the list kept in the settings, completed with the engines found (given, or looked
    // for): a found engine keeps its stored option values and takes its present path; a
    // stored built-in engine no longer found is left out.
    void Charger(TXMLConfig& config);
    void Charger(TXMLConfig& config, const QList<TMoteurConnu>& integres);
    // Writes the list into the settings (marked changed only when it differs).
    void Enregistrer(TXMLConfig& config) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<TMoteurConnu>& Moteurs() const { return FMoteurs; }
    const TMoteurConnu& Moteur(int ligne) const { return FMoteurs.at(ligne); }
    // Adds an engine by its program; a name already taken gets a number. Its row.
    int Ajouter(const QString& nom, const QString& chemin);
    // Removes an added engine; false for a built-in one or a row out of range.
    bool Supprimer(int ligne);
    void SetValeur(int ligne, const QString& option, const QString& valeur);
    // Forgets every value set: the engine's defaults apply again.
    void EffacerValeurs(int ligne);

private:
    QList<TMoteurConnu> FMoteurs;
};

// Sends the values set for that engine to its client, for the options the engine declared
// (call once it is ready).
void EnvoyerValeurs(const TMoteurConnu& moteur, TClientUci& client);

} // namespace dorvalex
