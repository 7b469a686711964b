// Tunes the weights of the "Maître" evaluation on positions scored by a strong engine: the
// static score of each quiet position, turned into an expected result, should match the one
// its given score stands for (least squares, the method known as Texel tuning). A local search
// moves one weight at a time by a step while the error falls, then halves the step. A tenth of
// the positions is kept out of the tuning to show whether the gain holds on positions it has
// not seen.
//
//     dorvalex-tune-master --positions FILE [--write engine/MasterWeightsTuned.h]
//         [--seconds 1200] [--keep-material yes]
//
// With --keep-material the pieces' values stay as they are and only the other terms move: on
// a few tens of thousands of positions the fit otherwise trades material against the terms
// that go with it.
#include "MasterEvaluation.h"
#include "MasterWeightsTuned.h"
#include "TuningPositions.h"
#include "WeightsFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

using namespace dorvalex::engine;
using namespace dorvalex::engine::tuning;

namespace {

// Centipawns to an expected result on the Elo curve: 400 centipawns, ten to one.
double ExpectedResult(double centipawns)
{
    return 1.0 / (1.0 + std::pow(10.0, -centipawns / 400.0));
}

struct TSet
{
    const TTuningPosition* begin;
    const TTuningPosition* end;
};

// The mean squared gap between the results our scores and the given scores stand for; the
// given scores are first multiplied by scale (their centipawns need not be ours).
double Error(const TMasterWeights& weights, TSet set, double scale)
{
    const TMasterEvaluator evaluator(weights);
    double sum = 0;
    for (const TTuningPosition* p = set.begin; p != set.end; ++p) {
        const int score = evaluator.Evaluate(p->pieces[Light], p->pieces[Dark], p->sideToMove);
        const int white = p->sideToMove == Light ? score : -score;
        const double gap = ExpectedResult(white) - ExpectedResult(scale * p->score);
        sum += gap * gap;
    }
    return sum / double(set.end - set.begin);
}

// The scale of the given scores that our present weights fit best (a ternary search).
double FitScale(const TMasterWeights& weights, TSet set)
{
    double low = 0.2, high = 3.0;
    for (int i = 0; i < 40; ++i) {
        const double a = low + (high - low) / 3, b = high - (high - low) / 3;
        if (Error(weights, set, a) < Error(weights, set, b))
            high = b;
        else
            low = a;
    }
    return (low + high) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string positionsPath, writePath;
    double seconds = 1200;
    bool keepMaterial = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--positions")
            positionsPath = argv[i + 1];
        else if (option == "--write")
            writePath = argv[i + 1];
        else if (option == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (option == "--keep-material")
            keepMaterial = std::string(argv[i + 1]) == "yes";
    }
    if (positionsPath.empty()) {
        std::fprintf(stderr,
            "usage: dorvalex-tune-master --positions FILE [--write HEADER] [--seconds N] [--keep-material "
            "yes]\n");
        return 2;
    }
    int rejected = 0;
    std::vector<TTuningPosition> positions = ReadTuningPositions(positionsPath, rejected);
    if (positions.size() < 100) {
        std::fprintf(stderr, "too few positions in %s (%zu read, %d rejected)\n", positionsPath.c_str(),
            positions.size(), rejected);
        return 1;
    }
    std::shuffle(positions.begin(), positions.end(), std::mt19937(12345));
    const std::size_t held = positions.size() / 10;
    const TSet validation {positions.data(), positions.data() + held};
    const TSet training {positions.data() + held, positions.data() + positions.size()};
    std::printf("%zu positions (%d rejected): %zu for tuning, %zu held out\n", positions.size(), rejected,
        positions.size() - held, held);

    TMasterWeights best = TunedMasterWeights;
    const double scale = FitScale(best, training);
    const double startTraining = Error(best, training, scale);
    const double startValidation = Error(best, validation, scale);
    std::printf("scale of the given scores %.3f; error %.6f (held out %.6f)\n", scale, startTraining,
        startValidation);

    const auto start = std::chrono::steady_clock::now();
    const auto outOfTime = [&]() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds;
    };
    int values[MasterWeightCount];
    std::memcpy(values, &best, sizeof values);
    double bestError = startTraining;
    for (int step = 8; step >= 1 && !outOfTime(); step /= 2) {
        bool improved = true;
        for (int pass = 1; improved && !outOfTime(); ++pass) {
            improved = false;
            // The pieces' values come first, up to the placement rings.
            static_assert(offsetof(TMasterWeights, material) == 0);
            const int first = keepMaterial ? int(offsetof(TMasterWeights, knightRing)) / int(sizeof(int)) : 0;
            for (int i = first; i < MasterWeightCount && !outOfTime(); ++i)
                for (const int delta : {step, -step}) {
                    values[i] += delta;
                    TMasterWeights trial;
                    std::memcpy(&trial, values, sizeof trial);
                    const double error = Error(trial, training, scale);
                    if (error < bestError) {
                        bestError = error;
                        best = trial;
                        improved = true;
                        break;
                    }
                    values[i] -= delta;
                }
            std::printf("step %d pass %d: error %.6f (held out %.6f)\n", step, pass, bestError,
                Error(best, validation, scale));
            std::fflush(stdout);
        }
    }
    std::printf("tuned: error %.6f -> %.6f, held out %.6f -> %.6f\n", startTraining, bestError,
        startValidation, Error(best, validation, scale));
    const std::string header = WeightsHeader(best);
    if (writePath.empty()) {
        std::fputs(header.c_str(), stdout);
    } else {
        // Written beside the file, then put in its place: a stopped run leaves the old one whole.
        const std::string temporary = writePath + ".tmp";
        std::ofstream(temporary) << header;
        if (std::rename(temporary.c_str(), writePath.c_str()) != 0) {
            std::fprintf(stderr, "could not write %s\n", writePath.c_str());
            return 1;
        }
    }
    return 0;
}
