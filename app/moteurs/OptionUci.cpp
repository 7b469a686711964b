/*
 * Turns the "option" lines of a UCI engine into TOptionUci values, and a wanted playing strength
 * into name and value pairs ready for "setoption". LireOptionUci checks each line as it reads it,
 * and the strength functions look options up by name in the resulting list. They rely on its
 * guarantee that a spin has Min no greater than Max.
 */
#include "OptionUci.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace dorvalex {

namespace {

bool EstMotCle(const QString& mot)
{
    return mot == QLatin1String("name") || mot == QLatin1String("type") || mot == QLatin1String("default")
        || mot == QLatin1String("min") || mot == QLatin1String("max") || mot == QLatin1String("var");
}

// Leaves type untouched when the word is unknown. The match is exact, case included.
bool LireType(const QString& texte, TOptionUci::TType& type)
{
    static const QList<QPair<QString, TOptionUci::TType>> types {
        {QStringLiteral("spin"), TOptionUci::TType::Spin},
        {QStringLiteral("check"), TOptionUci::TType::Check},
        {QStringLiteral("combo"), TOptionUci::TType::Combo},
        {QStringLiteral("string"), TOptionUci::TType::String},
        {QStringLiteral("button"), TOptionUci::TType::Button},
    };
    for (const auto& [nom, valeur] : types) {
        if (texte == nom) {
            type = valeur;
            return true;
        }
    }
    return false;
}

// Skill levels span these ratings, the weakest level at the first.
constexpr int EloNiveauMin = 1350;
constexpr int EloNiveauMax = 2850;

} // namespace

bool LireOptionUci(const QString& ligne, TOptionUci& option)
{
    // Splitting on runs of blanks and joining with one space means that a doubled space inside a
    // name becomes single.
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    const QStringList mots = ligne.split(blancs, Qt::SkipEmptyParts);
    if (mots.isEmpty() || mots.first() != QLatin1String("option"))
        return false;

    // Filled apart and copied at the very end, so the caller's option is unchanged when the line
    // is refused.
    TOptionUci lue;
    QString typeTexte;
    bool aMin = false;
    bool aMax = false;
    bool nombresOk = true;
    // Each turn takes one keyword, then the words up to the next: "name Hash type spin" gives
    // "Hash", then "spin". An unknown word in keyword position is dropped with the text after it.
    // A name with no "type" behind it swallows the rest of the line, which is then refused for
    // want of a type.
    for (qsizetype i = 1; i < mots.size();) {
        const QString& motCle = mots.at(i++);
        QStringList partie;
        // Inside a name, "type" is the only keyword that ends it: a name may hold "min" or "var".
        while (i < mots.size()
            && !(motCle == QLatin1String("name") ? mots.at(i) == QLatin1String("type")
                                                 : EstMotCle(mots.at(i))))
            partie << mots.at(i++);
        const QString texte = partie.join(QLatin1Char(' '));
        if (motCle == QLatin1String("name"))
            lue.Nom = texte;
        else if (motCle == QLatin1String("type"))
            typeTexte = texte;
        else if (motCle == QLatin1String("default"))
            lue.Defaut = texte == QLatin1String("<empty>") ? QString() : texte;
        else if (motCle == QLatin1String("min")) {
            lue.Min = texte.toInt(&aMin);
            // nombresOk remembers a bad number even if a later "min" is good, while aMin stays
            // false when no "min" was given at all.
            nombresOk = nombresOk && aMin;
        } else if (motCle == QLatin1String("max")) {
            lue.Max = texte.toInt(&aMax);
            nombresOk = nombresOk && aMax;
        } else if (motCle == QLatin1String("var"))
            lue.Valeurs << texte;
    }
    if (lue.Nom.isEmpty() || !LireType(typeTexte, lue.Type))
        return false;
    // Bounds matter for spins alone. Both must be present and in order, because std::clamp is
    // undefined when the low bound exceeds the high one. A missing default fails too, as empty
    // text is not a number.
    if (lue.Type == TOptionUci::TType::Spin) {
        bool defautOk = false;
        lue.Defaut.toInt(&defautOk);
        if (!nombresOk || !aMin || !aMax || !defautOk || lue.Min > lue.Max)
            return false;
    }
    // An engine that writes "True" is read as "true".
    if (lue.Type == TOptionUci::TType::Check)
        lue.Defaut = lue.Defaut.toLower();
    option = lue;
    return true;
}

// The pointer refers into the given list, so it holds only while that list lives and is not
// modified.
const TOptionUci* TrouverOption(const QList<TOptionUci>& options, const QString& nom)
{
    const auto trouvee = std::find_if(options.cbegin(), options.cend(),
        [&nom](const TOptionUci& o) { return o.Nom.compare(nom, Qt::CaseInsensitive) == 0; });
    return trouvee == options.cend() ? nullptr : &*trouvee;
}

QList<QPair<QString, QString>> OptionsPourElo(const QList<TOptionUci>& options, int elo)
{
    const TOptionUci* limite = TrouverOption(options, QStringLiteral("UCI_LimitStrength"));
    const TOptionUci* eloOption = TrouverOption(options, QStringLiteral("UCI_Elo"));
    // Both options are needed, with the expected types; otherwise the skill level is tried. With a
    // range of 1320 to 3190, a wanted 1200 is sent as 1320.
    if (limite && eloOption && limite->Type == TOptionUci::TType::Check
        && eloOption->Type == TOptionUci::TType::Spin) {
        return {{limite->Nom, QStringLiteral("true")},
            {eloOption->Nom, QString::number(std::clamp(elo, eloOption->Min, eloOption->Max))}};
    }
    const TOptionUci* niveau = TrouverOption(options, QStringLiteral("Skill Level"));
    if (!niveau || niveau->Type != TOptionUci::TType::Spin)
        return {};
    // The cast avoids an integer division. For levels 0 to 20, 2100 Elo gives 750 / 1500 = 0.5, so
    // level 10. A rating outside the span is not cut here: 1200 gives -0.1, so level -2, which
    // OptionsPourNiveau brings back to 0.
    const double part = double(elo - EloNiveauMin) / (EloNiveauMax - EloNiveauMin);
    return OptionsPourNiveau(options, niveau->Min + int(std::lround(part * (niveau->Max - niveau->Min))));
}

QList<QPair<QString, QString>> OptionsPourNiveau(const QList<TOptionUci>& options, int niveau)
{
    const TOptionUci* option = TrouverOption(options, QStringLiteral("Skill Level"));
    if (!option || option->Type != TOptionUci::TType::Spin)
        return {};
    return {{option->Nom, QString::number(std::clamp(niveau, option->Min, option->Max))}};
}

} // namespace dorvalex
