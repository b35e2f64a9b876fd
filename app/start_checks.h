// The paths on the command line, checked before anything runs: a bad one is refused at once
// with what to do, not found after a whole run (a dump or screenshot written at the end).
#pragma once

#include <string>

#include "app/command_line.h"

namespace app {

// A file the run writes (FLAG names it in the message): its folder exists and can be
// written, and the path is not a folder or a file that cannot be written. Nothing is
// created. "" when it can be written.
std::string OutputFileProblem(const std::string& flag, const std::string& path);

// The first problem of the options' folders and output files, or "".
std::string StartProblem(const Options& options);

}  // namespace app
