/*
 * Writes a set of weights as the C++ source of a header that defines them as a constant. The
 * struct is copied into a flat array of ints, and a table of its fields is walked to hand them out
 * one by one with their names and braces. If table and struct differ in their number of ints, an
 * exception is thrown and no text is returned.
 */
#include "WeightsFile.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace dorvalex::engine::tuning {

namespace {

// The fields of TMasterWeights in their order: name, pairs or single numbers, and how many
// (0: one value, not an array).
struct TField
{
    const char* name;
    bool pairs;
    int count;
};

// A pair takes two ints: material takes ten, doubled two, tempo one. Only the sum is checked
// against MasterWeightCount, so the order must be kept in step with the struct by hand.
constexpr TField Fields[] = {
    {"material", true, 5},
    {"knightRing", true, 4},
    {"bishopRing", true, 4},
    {"queenRing", true, 4},
    {"kingEndRing", false, 4},
    {"minorOnFirstRank", false, 0},
    {"rookCentreFile", false, 0},
    {"pawnFileAdvance", false, 4},
    {"pawnEndAdvance", false, 0},
    {"centrePawnAtHome", false, 0},
    {"kingFirstRank", false, 4},
    {"kingSecondRank", false, 4},
    {"kingAdvanced", false, 0},
    {"kingAdvancedPerRank", false, 0},
    {"doubled", true, 0},
    {"isolated", true, 0},
    {"passedByRank", true, 6},
    {"connectedByRank", true, 6},
    {"passedBlocked", true, 0},
    {"passedEnemyKingDistance", false, 0},
    {"passedOwnKingDistance", false, 0},
    {"bishopPair", true, 0},
    {"rookOpenFile", true, 0},
    {"rookHalfOpenFile", true, 0},
    {"rookSeventh", true, 0},
    {"knightOutpost", true, 0},
    {"threatByPawn", true, 0},
    {"mobility", true, 4},
    {"kingAttackWeight", false, 4},
    {"kingAttackDivisor", false, 0},
    {"kingAttackCap", false, 0},
    {"shelterNone", false, 0},
    {"shelterNear", false, 0},
    {"shelterFar", false, 0},
    {"tempo", false, 0},
};

} // namespace

std::string WeightsHeader(const TMasterWeights& weights)
{
    int values[MasterWeightCount];
    // This takes the struct as a plain run of MasterWeightCount ints in declaration order.
    std::memcpy(values, &weights, sizeof values);
    std::ostringstream out;
    out << "#pragma once\n\n"
           "// The weights of the \"Maître\" evaluation in use. Written by dorvalex-tune-master (see\n"
           "// scripts/tuning/README.md); edit by hand only to try a value, then tune again.\n"
           "#include \"MasterWeights.h\"\n\n"
           "namespace dorvalex::engine {\n\n"
           "constexpr TMasterWeights TunedMasterWeights = {\n";
    int next = 0;
    const auto value = [&]() {
        if (next >= MasterWeightCount)
            throw std::logic_error("the field list is longer than the weights");
        return values[next++];
    };
    for (const TField& field : Fields) {
        out << "    /* " << field.name << " */ ";
        // A count of 0 still takes one value, or one pair, but gets no braces of an array around
        // it.
        const int count = field.count == 0 ? 1 : field.count;
        if (field.count > 0)
            out << '{';
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                out << ", ";
            if (field.pairs) {
                // Each call of value() moves next on, so the first of the pair is taken in a
                // statement of its own.
                const int mg = value();
                out << '{' << mg << ", " << value() << '}';
            } else {
                out << value();
            }
        }
        if (field.count > 0)
            out << '}';
        out << ",\n";
    }
    if (next != MasterWeightCount)
        throw std::logic_error("the field list is shorter than the weights");
    out << "};\n\n} // namespace dorvalex::engine\n";
    return out.str();
}

} // namespace dorvalex::engine::tuning
