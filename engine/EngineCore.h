#pragma once

#include "PlainEngine.h"

namespace dorvalex::engine {

class TEngineCore : public TPlainEngine
{ };

} // namespace dorvalex::engine
