#pragma once

// Small helpers shared by the engine tests.

#include "ChessEngine.h"
#include "EngineCore.h"
#include "Notation.h"

#include <QtTest>
#include <string>

namespace dorvalex::engine::test {

inline EnginePosition Fen(const char* fen)
{
    EnginePosition position;
    std::string error;
    if (!ParseFen(fen, position, &error))
        qFatal("bad FEN in a test: %s (%s)", fen, error.c_str());
    return position;
}

inline int SquareOf(const char* name) // engine square, a8 = 0 ... h1 = 63
{
    return ('8' - name[1]) * 8 + (name[0] - 'a');
}

inline std::string MoveText(TMove m)
{
    return MoveToText(TEngineCore::ToEngineMove(m));
}

} // namespace dorvalex::engine::test
