/*
 * Converts clock times and time controls between their PGN text and the program's values. Clocks
 * go through LireClk and CommandeClk, in milliseconds, and the two functions that take a line look
 * them up in the comments after each move. Time controls are read from a game's tags into a
 * TCadence and written back as tags. An absent or unreadable value comes back as an empty
 * optional, not as zero.
 */
#include "PendulePgn.h"

#include "CommandesCommentaire.h"
#include "Headers.h"

#include <QRegularExpression>
#include <cmath>

namespace dorvalex {

namespace {

const QRegularExpression& ExpressionClk()
{
    // Six digits of hours at most keep the total in milliseconds far inside 64 bits.
    static const QRegularExpression kClk(
        QStringLiteral("\\[%clk\\s+(\\d{1,6}):(\\d{1,2}):(\\d{1,2}(?:\\.\\d{1,3})?)\\s*\\]"));
    return kClk;
}

const char* const kBalisesCadence[] = {"TimeControl", "WhiteTimeControl", "BlackTimeControl"};

} // namespace

std::optional<std::int64_t> LireClk(const QString& commentaire)
{
    const QRegularExpressionMatch trouve = ExpressionClk().match(commentaire);
    if (!trouve.hasMatch())
        return std::nullopt;
    const std::int64_t heures = trouve.captured(1).toLongLong();
    const std::int64_t minutes = trouve.captured(2).toLongLong();
    const double secondes = trouve.captured(3).toDouble();
    // The pattern lets 60 to 99 through for minutes and seconds, so they are refused here.
    if (minutes >= 60 || secondes >= 60)
        return std::nullopt;
    // For 0:04:58 this is 4 * 60,000 + 58,000 = 298,000. Rounding absorbs the inexact binary form
    // of decimal seconds.
    return (heures * 60 + minutes) * 60'000 + std::llround(secondes * 1000);
}

QString CommandeClk(std::int64_t millisecondes)
{
    const std::int64_t ms = std::max<std::int64_t>(0, millisecondes);
    const std::int64_t secondes = ms / 1000;
    QString texte = QStringLiteral("[%clk %1:%2:%3")
                        .arg(secondes / 3600)
                        .arg((secondes / 60) % 60, 2, 10, QLatin1Char('0'))
                        .arg(secondes % 60, 2, 10, QLatin1Char('0'));
    // Tenths are cut, not rounded: 9,460 ms gives "0:00:09.4", and 9,999 ms stays at 09.9 instead
    // of reaching 10.
    if (ms < 10'000)
        texte += u'.' + QString::number((ms % 1000) / 100);
    return texte + u']';
}

QStringList CommentairesAvecClk(const QStringList& commentaires, std::int64_t millisecondes)
{
    return CommentairesAvecCommande(commentaires, QStringLiteral("clk"), CommandeClk(millisecondes));
}

THorlogesDemiCoups HorlogesDeLaLigne(const TLigneCoups& ligne)
{
    THorlogesDemiCoups horloges;
    horloges.reserve(ligne.Coups.size());
    for (const TNoeudCoup& noeud : ligne.Coups) {
        std::optional<std::int64_t> horloge;
        for (const QString& commentaire : noeud.CommentairesApres)
            if ((horloge = LireClk(commentaire)))
                break;
        // A half-move without a clock still gets an empty entry, or the later ones would no longer
        // line up with their moves.
        horloges.push_back(horloge);
    }
    return horloges;
}

std::optional<std::int64_t> HorlogeApresDemiCoup(const TLigneCoups& ligne, int n)
{
    // n counts from 1, so 0, the position before the first move, has no clock.
    if (n < 1 || n > static_cast<int>(ligne.Coups.size()))
        return std::nullopt;
    for (const QString& commentaire : ligne.Coups[static_cast<std::size_t>(n - 1)].CommentairesApres)
        if (const auto horloge = LireClk(commentaire))
            return horloge;
    return std::nullopt;
}

std::optional<TCadence> CadenceDesBalises(const THeaders& balises, QString* erreur)
{
    const auto lire = [&](const char* nom, std::optional<TControleTemps>& controle) {
        const QString valeur = balises.GetHeader(QLatin1String(nom));
        // An absent tag is no failure: controle stays empty, which the code below tells apart from
        // a tag that was read.
        if (valeur.isEmpty())
            return true;
        const TLectureCadence lecture = LireTimeControl(valeur.toStdString());
        if (!lecture.Ok) {
            if (erreur)
                *erreur = QString::fromStdString(lecture.Erreur);
            return false;
        }
        controle = lecture.Controle;
        return true;
    };
    std::optional<TControleTemps> commune;
    std::optional<TControleTemps> blancs;
    std::optional<TControleTemps> noirs;
    // Stops at the first unreadable tag, so erreur holds that tag's message.
    if (!lire("TimeControl", commune) || !lire("WhiteTimeControl", blancs)
        || !lire("BlackTimeControl", noirs))
        return std::nullopt;
    // erreur is left untouched here, so a caller that passed it empty can tell missing tags from
    // an unreadable one.
    if (!commune && !blancs && !noirs)
        return std::nullopt;
    // A side's own tag wins over the common one. With "WhiteTimeControl" alone, Black's control is
    // Inconnue.
    const TControleTemps parDefaut = commune.value_or(TControleTemps::Inconnue());
    return TCadence(blancs.value_or(parDefaut), noirs.value_or(parDefaut));
}

QList<QPair<QString, QString>> BalisesDeCadence(const TCadence& cadence)
{
    const auto valeur
        = [](const TControleTemps& controle) { return QString::fromStdString(EcrireTimeControl(controle)); };
    // Without a handicap, White's control stands for both sides.
    if (!cadence.Handicap())
        return {{QStringLiteral("TimeControl"), valeur(cadence.Blancs())}};
    return {{QStringLiteral("TimeControl"), QStringLiteral("?")},
        {QStringLiteral("WhiteTimeControl"), valeur(cadence.Blancs())},
        {QStringLiteral("BlackTimeControl"), valeur(cadence.Noirs())}};
}

bool EstBaliseDeCadence(const QString& nom)
{
    // Case is ignored, so "TIMECONTROL" is recognised too.
    for (const char* balise : kBalisesCadence)
        if (nom.compare(QLatin1String(balise), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace dorvalex
