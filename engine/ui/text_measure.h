// Measuring text for layout and best fit. The renderer's glyph cache measures with the
// real font once it is installed (UiSystem::SetTextMeasurer); headless runs without one
// use the approximate measurer below, which has DejaVu Sans' average proportions.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>

namespace engine {

struct TextLayoutRequest {
    std::string_view font;  // empty: the default UI font
    float fontSize = 36;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;
};

class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // The size TEXT takes laid out to MAXWIDTH (wrapping at spaces only if request.wrap).
    virtual glm::vec2 Measure(const TextLayoutRequest& request, std::string_view text,
                              float maxWidth) = 0;
};

class ApproximateTextMeasurer final : public TextMeasurer {
  public:
    static constexpr float kAdvance = 0.56f;     // average glyph advance, in font sizes
    static constexpr float kLineHeight = 1.17f;  // line to line, in font sizes

    glm::vec2 Measure(const TextLayoutRequest& request, std::string_view text,
                      float maxWidth) override;
};

}  // namespace engine
