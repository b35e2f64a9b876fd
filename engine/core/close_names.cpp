// Edit distance with a bonus for shared parts, for "did you mean" lists in error messages.
#include "engine/core/close_names.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Counts the insertions, deletions and replacements that turn one text into the other, ignoring
// case. A single row of the table is kept: "Cat" against "car" gives 1.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before the overwrite, as the next column needs it as its diagonal.
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> CloseNames(std::string_view name,
                                    const std::vector<std::string>& candidates, size_t max) {
    std::vector<std::pair<size_t, std::string>> scored;
    if (name.size() > kLongestQuotedName)
        return {};
    // Longer names allow more mistakes: 5 characters allow 2, 12 allow 4.
    size_t limit = std::max<size_t>(2, name.size() / 3);
    for (const std::string& candidate : candidates) {
        if (candidate.size() > kLongestQuotedName)
            continue;
        size_t distance = EditDistance(name, candidate);
        // Names under 3 characters skip this test, since they would turn up inside too many
        // candidates. Unlike the distance, it is case-sensitive.
        bool shares = name.size() >= 3 && (candidate.find(name) != std::string::npos ||
                                           name.find(candidate) != std::string_view::npos);
        // A shared part caps the score at the limit: "truck" against "truck_engine_loop" is 12
        // edits away but scores 2.
        if (distance <= limit || shares)
            scored.emplace_back(shares ? std::min(distance, limit) : distance, candidate);
    }
    // Stable, so equal scores keep the order of the candidates.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < scored.size() && i < max; ++i)
        out.push_back(scored[i].second);
    return out;
}

std::string CloseNamesText(std::string_view name, const std::vector<std::string>& candidates,
                           size_t max) {
    std::string text;
    for (const std::string& close : CloseNames(name, candidates, max))
        text += (text.empty() ? "" : ", ") + close;
    return text;
}

std::string CutForMessage(std::string_view text) {
    if (text.size() <= kLongestQuotedName)
        return std::string(text);
    // A text of 100 characters gives its first 64, then "... (100 characters)".
    return std::string(text.substr(0, kLongestQuotedName)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

}  // namespace engine
