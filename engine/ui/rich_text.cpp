// Rich-text tags: colour values and tag recognition.
#include "engine/ui/rich_text.h"

#include <cctype>

namespace engine {

namespace {

// Turns markup inside UI text into colours and tag kinds for RichTextRuns::ForEach, which asks
// ReadTag about each '<' it meets. ReadTag passes a color= value to ParseRichColor, and a value
// rejected there leaves the whole tag as ordinary text. StripRichText runs the same walk and keeps
// just the characters, so it follows the same tag rules.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
    // hence the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool ParseRichColor(std::string_view value, glm::vec4* out) {
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        // All digits are checked before any conversion, so HexDigit's -1 never enters the
        // arithmetic below and out stays untouched on failure.
        for (char c : hex)
            if (HexDigit(c) < 0)
                return false;
        auto pair = [&](size_t i) {
            return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f;
        };
        // A single digit is scaled by 15, so #F80 gives 1, 8/15 and 0, the same as #FF8800.
        if (hex.size() == 3) {
            *out = glm::vec4(HexDigit(hex[0]) / 15.0f, HexDigit(hex[1]) / 15.0f,
                             HexDigit(hex[2]) / 15.0f, 1);
            return true;
        }
        if (hex.size() == 6 || hex.size() == 8) {
            *out = glm::vec4(pair(0), pair(2), pair(4), hex.size() == 8 ? pair(6) : 1.0f);
            return true;
        }
        return false;
    }
    struct Named {
        const char* name;
        glm::vec4 color;
    };
    static const Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"clear", {0, 0, 0, 0}},
    };
    for (const Named& named : kNames) {
        if (EqualsIgnoreCase(value, named.name)) {
            *out = named.color;
            return true;
        }
    }
    return false;
}

RichTextRuns::TagKind RichTextRuns::ReadTag(std::string_view at, size_t* length, glm::vec4* color) {
    size_t close = at.find('>');
    if (close == std::string_view::npos)
        return TagKind::None;
    // For "<b>" close is 2, inside is "b" and length is 3, counting both brackets.
    std::string_view inside = at.substr(1, close - 1);
    *length = close + 1;
    if (inside == "/color")
        return TagKind::CloseColor;
    if (inside == "b" || inside == "/b" || inside == "i" || inside == "/i")
        return TagKind::Style;
    constexpr std::string_view kColor = "color=";
    if (inside.substr(0, kColor.size()) == kColor) {
        std::string_view value = inside.substr(kColor.size());
        // The length test keeps a lone quote from matching itself as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (ParseRichColor(value, color))
            return TagKind::OpenColor;
    }
    // ForEach then steps over this one '<' alone, so in "a < b <b>" the second '<' is still tried
    // as a tag.
    return TagKind::None;
}

void StripRichText(std::string_view text, std::string& out) {
    out.clear();
    RichTextRuns::ForEach(text, glm::vec4(1),
                          [&](std::string_view run, glm::vec4) { out.append(run); });
}

}  // namespace engine
