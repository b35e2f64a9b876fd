// Text: best fit by bisection over whole font sizes, and the text draw command.
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Finds the font size for best fit, measures the text for layout and queues its draw command.
// OnLayout stores the fitted size that AppliedFontSize returns, so under best fit PreferredSize
// measures with the result of the last layout pass. Both keep their last inputs and skip measuring
// while these are unchanged.
CQ_REGISTER_COMPONENT(Text)

glm::vec2 Text::AlignmentPivot() const {
    // Relies on the enum running row by row from the top: MiddleRight is 5, so column 2 and row 1
    // give (1, 0.5).
    int index = static_cast<int>(alignment);
    int column = index % 3, row = index / 3;
    return {column * 0.5f, 1.0f - row * 0.5f};
}

float Text::FitSize(UiSystem& ui, glm::vec2 box) {
    TextLayoutRequest request{font, 0, wrap, richText, lineSpacing};
    auto fits = [&](float size) {
        request.fontSize = size;
        glm::vec2 measured = ui.Measurer().Measure(request, text, box.x);
        // Half a unit of slack: a box 100 wide accepts 100.4.
        return measured.x <= box.x + 0.5f && measured.y <= box.y + 0.5f;
    };
    int low = static_cast<int>(std::ceil(std::max(1.0f, minSize)));
    // A maxSize below minSize is raised to it, leaving one candidate.
    int high = static_cast<int>(std::floor(std::max(static_cast<float>(low), maxSize)));
    if (!fits(static_cast<float>(low)))
        return static_cast<float>(low);  // never below the minimum, even if it overflows
    while (low < high) {
        // Rounds up so the range shrinks: for 10 and 11 it tries 11, where 10 would fit and repeat
        // forever.
        int middle = (low + high + 1) / 2;
        if (fits(static_cast<float>(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return static_cast<float>(low);
}

void Text::OnLayout(UiSystem& ui, const RectTransform& rect) {
    if (!bestFit)
        return;
    glm::vec2 box = rect.Size();
    if (box == _fitBox && _fitText == text && _fitMin == minSize && _fitMax == maxSize)
        return;
    _fitBox = box;
    _fitText = text;  // reuses its capacity once grown
    _fitMin = minSize;
    _fitMax = maxSize;
    _fittedSize = FitSize(ui, box);
}

glm::vec2 Text::PreferredSize(UiSystem& ui, float maxWidth) {
    glm::vec3 key(AppliedFontSize(), maxWidth,
                  (wrap ? 1 : 0) + (richText ? 2 : 0) + lineSpacing * 4);
    if (key == _preferredKey && text == _preferredText)
        return _preferred;
    TextLayoutRequest request{font, AppliedFontSize(), wrap, richText, lineSpacing};
    _preferred = ui.Measurer().Measure(request, text, maxWidth);
    _preferredKey = key;
    _preferredText = text;
    return _preferred;
}

void Text::Draw(GraphicDraw& draw) {
    glm::vec4 drawColor = DrawColor(draw.alpha);
    if (drawColor.a <= 0 || text.empty())
        return;
    UiDrawCommand& c = draw.list.Add(UiDrawKind::Text);
    c.transform = draw.toScreen;
    c.rect = draw.rect;
    c.color = drawColor;
    // The command points at this Text, so it is good only while the Text lives.
    c.text = this;
}

}  // namespace engine
