// Runs the cranequay executable (the one built beside the tests, or $CQ_CRANEQUAY) or another
// program and collects its output.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cqtest {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

ProcessResult RunCranequay(const std::vector<std::string>& args);

// How to start a program other than the built one.
struct ProcessLaunch {
    std::string program;  // a path
    std::vector<std::string> args;
    std::string workingDir;  // empty: the tests' own
    // Environment variables set (or, with an empty value, removed) over the tests' own.
    std::vector<std::pair<std::string, std::string>> environment;
};

ProcessResult RunProgram(const ProcessLaunch& launch);

}  // namespace cqtest
