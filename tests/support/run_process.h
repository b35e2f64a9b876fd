// Runs the cranequay executable (the one built beside the tests, or $CQ_CRANEQUAY) and collects its
// output.
#pragma once

#include <string>
#include <vector>

namespace cqtest {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

ProcessResult RunCranequay(const std::vector<std::string>& args);

}  // namespace cqtest
