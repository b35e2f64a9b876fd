// The approximate text measurer: greedy word wrap over an average glyph advance.
#include "engine/ui/text_measure.h"

#include <algorithm>

#include "engine/ui/rich_text.h"

namespace engine {

glm::vec2 ApproximateTextMeasurer::Measure(const TextLayoutRequest& request, std::string_view text,
                                           float maxWidth) {
    const float advance = request.fontSize * kAdvance;
    const float lineHeight = request.fontSize * kLineHeight * request.lineSpacing;
    float widest = 0, lineWidth = 0, wordWidth = 0;
    int lines = 1;
    bool any = false;
    auto breakLine = [&] {
        widest = std::max(widest, lineWidth);
        lineWidth = 0;
        ++lines;
    };
    auto visit = [&](std::string_view run, glm::vec4) {
        for (char c : run) {
            any = true;
            // Count UTF-8 continuation bytes as part of the glyph before them.
            if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
                continue;
            if (c == '\n') {
                lineWidth += wordWidth;
                wordWidth = 0;
                breakLine();
                continue;
            }
            if (c == ' ') {
                lineWidth += wordWidth + advance;
                wordWidth = 0;
                continue;
            }
            wordWidth += advance;
            if (request.wrap && maxWidth > 0 && lineWidth > 0 && lineWidth + wordWidth > maxWidth) {
                // The word moves to a new line (the trailing space stays behind).
                lineWidth -= advance;
                breakLine();
            }
        }
    };
    if (request.richText)
        RichTextRuns::ForEach(text, glm::vec4(1), visit);
    else
        visit(text, glm::vec4(1));
    lineWidth += wordWidth;
    widest = std::max(widest, lineWidth);
    if (!any)
        return {0, 0};
    return {widest, lines * lineHeight};
}

}  // namespace engine
