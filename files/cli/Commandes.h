#pragma once

#include <QStringList>
#include <cstdio>

namespace dorvalex {

// The commands of dorvalex-pgn. Each returns the exit status: 0 done, 1 failed (the French
// reason on erreurs), 2 wrong use (the usage text on erreurs).
int ExecuterCommande(const QStringList& arguments, std::FILE* sortie, std::FILE* erreurs);

} // namespace dorvalex
