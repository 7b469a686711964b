#include "Evaluation.h"

#include "ClientUci.h"

#include <cmath>
#include <cstdlib>

namespace dorvalex {

namespace {

// The slope of the logistic curve, per centipawn: fitted by others on millions of games
// between rated players, and widely used to turn engine scores into winning chances.
constexpr double PenteChances = 0.00368208;

} // namespace

TEvaluation TEvaluation::DeCentipions(int centipions)
{
    TEvaluation e;
    e.Connue = true;
    e.Centipions = centipions;
    return e;
}

TEvaluation TEvaluation::DeMat(int coups, bool blancsMatent)
{
    TEvaluation e;
    e.Connue = true;
    e.Mat = true;
    e.CoupsAvantMat = coups;
    e.BlancsMatent = blancsMatent;
    return e;
}

bool TEvaluation::operator==(const TEvaluation& o) const
{
    if (Connue != o.Connue || Mat != o.Mat)
        return false;
    if (!Connue)
        return true;
    return Mat ? CoupsAvantMat == o.CoupsAvantMat && BlancsMatent == o.BlancsMatent
               : Centipions == o.Centipions;
}

TEvaluation EvaluationBlancs(const TInfoUci& info, bool blancsAuTrait)
{
    if (!info.ScoreConnu)
        return {};
    if (info.Mat) {
        // "mate 3": the side to move mates; "mate -3" or "mate 0": it is mated.
        const bool traitMate = info.Score > 0;
        return TEvaluation::DeMat(std::abs(info.Score), traitMate == blancsAuTrait);
    }
    return TEvaluation::DeCentipions(blancsAuTrait ? info.Score : -info.Score);
}

QString TexteEvaluation(const TEvaluation& evaluation)
{
    if (!evaluation.Connue)
        return {};
    if (evaluation.Mat) {
        const QString camp = evaluation.BlancsMatent ? QStringLiteral("Blancs") : QStringLiteral("Noirs");
        if (evaluation.CoupsAvantMat == 0)
            return QStringLiteral("Mat (%1)").arg(camp);
        return QStringLiteral("Mat en %1 (%2)").arg(evaluation.CoupsAvantMat).arg(camp);
    }
    const int cp = evaluation.Centipions;
    const QString signe = cp > 0 ? QStringLiteral("+") : cp < 0 ? QStringLiteral("-") : QString();
    const int absolu = std::abs(cp);
    return QStringLiteral("%1%2,%3").arg(signe).arg(absolu / 100).arg(absolu % 100, 2, 10, QLatin1Char('0'));
}

double ChancesBlancs(const TEvaluation& evaluation)
{
    if (!evaluation.Connue)
        return 0.5;
    if (evaluation.Mat)
        return evaluation.BlancsMatent ? 1.0 : 0.0;
    return 1.0 / (1.0 + std::exp(-PenteChances * evaluation.Centipions));
}

} // namespace dorvalex
