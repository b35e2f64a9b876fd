// The names nearest to a mistyped one, for error messages that offer what was meant
// (unknown types, sounds, icons).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names among CANDIDATES nearest to NAME (small edit distance, or one containing the
// other), best first, at most MAX.
std::vector<std::string> CloseNames(std::string_view name,
                                    const std::vector<std::string>& candidates, size_t max = 4);
// Names longer than this are no one's typing mistake: they get no close names, and
// messages quote them cut short.
constexpr size_t kLongestQuotedName = 64;

// The same names joined by ", " for a message; empty when none is close.
std::string CloseNamesText(std::string_view name, const std::vector<std::string>& candidates,
                           size_t max = 4);

// TEXT as a message quotes it: whole up to kLongestQuotedName characters, else its start,
// "..." and its length ("AAAA... (262144 characters)").
std::string CutForMessage(std::string_view text);

}  // namespace engine
