// Text: a string drawn in the element's rectangle with a size, colour, alignment and
// line wrapping; rich-text colour tags (<color=#FFD900>Kite</color>) colour parts of it.
// Best fit picks the largest size between minSize and maxSize at which the text fits.
#pragma once

#include <string>

#include "engine/core/reflection.h"
#include "engine/data/asset_name_check.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::UpperLeft, "UpperLeft"},       {TextAlignment::UpperCenter, "UpperCenter"},
        {TextAlignment::UpperRight, "UpperRight"},     {TextAlignment::MiddleLeft, "MiddleLeft"},
        {TextAlignment::MiddleCenter, "MiddleCenter"}, {TextAlignment::MiddleRight, "MiddleRight"},
        {TextAlignment::LowerLeft, "LowerLeft"},       {TextAlignment::LowerCenter, "LowerCenter"},
        {TextAlignment::LowerRight, "LowerRight"}};
};

class Text : public Graphic {
  public:
    std::string text;
    std::string font;  // a font of assets/fonts by name; empty for the default UI font
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 72;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }

    // The size drawn: fontSize, or the best fit found by the last layout pass.
    float AppliedFontSize() const { return bestFit ? _fittedSize : fontSize; }
    // Where the text block sits inside RECT for its alignment (0..1 per axis, y up).
    glm::vec2 AlignmentPivot() const;

    void Draw(GraphicDraw& draw) override;
    void OnLayout(UiSystem& ui, const RectTransform& rect) override;
    glm::vec2 PreferredSize(UiSystem& ui, float maxWidth) override;

    static void Reflect(Reflector<Text>& r) {
        r.Inherit<Graphic>()
            .Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("wrap", &Text::wrap)
            .Field("richText", &Text::richText)
            .Field("bestFit", &Text::bestFit)
            .Field("minSize", &Text::minSize)
            .Field("maxSize", &Text::maxSize)
            .Field("lineSpacing", &Text::lineSpacing)
            .CheckNames([](const Text& t, const AssetNameCheck& names, FieldProblems& p) {
                p.AddIfAny("font", names.Font(t.font));
            });
    }

  private:
    float FitSize(UiSystem& ui, glm::vec2 box);

    float _fittedSize = 36;
    // The last preferred size asked for, so layout passes measure only after a change.
    std::string _preferredText;
    glm::vec3 _preferredKey{-1};  // font size, max width, wrap
    glm::vec2 _preferred{0};
    std::string _fitText;  // what the fitted size was found for
    glm::vec2 _fitBox{-1};
    float _fitMin = -1, _fitMax = -1;
};

}  // namespace engine
