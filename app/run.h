// Runs the game with parsed options; returns the process exit code.
#pragma once

#include "app/command_line.h"

namespace app {

int Run(const Options& options);

}  // namespace app
