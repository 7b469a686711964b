#pragma once

#include "MasterWeights.h"

#include <string>

namespace dorvalex::engine::tuning {

// The text of MasterWeightsTuned.h holding the given weights, laid out as the file is.
std::string WeightsHeader(const TMasterWeights& weights);

} // namespace dorvalex::engine::tuning
