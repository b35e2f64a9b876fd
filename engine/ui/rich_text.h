// Rich-text markup of UI texts: <color=#FFD900>Kite</color>, <color=red>, <b>, <i>.
// Colour tags nest; bold and italic are accepted and dropped (one face per text). A tag
// that is not one of these is shown as it stands.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace engine {

// "#RGB", "#RRGGBB", "#RRGGBBAA" or a plain colour name (white, black, red, green, blue,
// yellow, orange, grey/gray, cyan, magenta, clear). False when it is none of these.
bool ParseRichColor(std::string_view value, glm::vec4* out);

// Splits TEXT into runs of visible characters with their colour (BASE outside any colour
// tag) and calls VISIT(std::string_view run, glm::vec4 color) for each, in order.
// Allocates nothing.
class RichTextRuns {
  public:
    static constexpr int kMaxDepth = 8;  // deeper colour tags keep the innermost colour

    template <class Visit>
    static void ForEach(std::string_view text, glm::vec4 base, Visit&& visit) {
        glm::vec4 stack[kMaxDepth];
        int depth = 0;
        size_t runStart = 0;
        size_t i = 0;
        auto current = [&] { return depth > 0 ? stack[depth - 1] : base; };
        while (i < text.size()) {
            if (text[i] != '<') {
                ++i;
                continue;
            }
            size_t length = 0;
            glm::vec4 color;
            TagKind kind = ReadTag(text.substr(i), &length, &color);
            if (kind == TagKind::None) {
                ++i;
                continue;
            }
            if (i > runStart)
                visit(text.substr(runStart, i - runStart), current());
            if (kind == TagKind::OpenColor) {
                if (depth < kMaxDepth)
                    stack[depth++] = color;
                else
                    stack[kMaxDepth - 1] = color;
            } else if (kind == TagKind::CloseColor && depth > 0) {
                --depth;
            }
            i += length;
            runStart = i;
        }
        if (runStart < text.size())
            visit(text.substr(runStart), current());
    }

  private:
    enum class TagKind { None, OpenColor, CloseColor, Style };
    static TagKind ReadTag(std::string_view at, size_t* length, glm::vec4* color);
};

// TEXT without its markup, into OUT (reusing its capacity).
void StripRichText(std::string_view text, std::string& out);

}  // namespace engine
