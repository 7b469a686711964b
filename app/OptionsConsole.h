#pragma once

#include <optional>

namespace dorvalex {

// The options answered on the terminal without opening a window:
//   --version   the program's name and version, as the About box shows it
//   --help, -h  the usage
//   --paths     the settings file and the data files the program uses, found or not
// Returns the exit code when the first argument is one of them, nothing otherwise (the
// program then starts as usual). --paths exits with 1 when a data file is missing.
std::optional<int> ExecuterOptionConsole(int argc, char* argv[]);

} // namespace dorvalex
