// Easing functions: the standard in / out / in-out families, by enum and by the names scene
// data uses ("OutQuad", "InOutBack", ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Shaped by an authored curve (AnimationCurve) instead of a formula.
    Curve,
};

// What a tween uses when no ease is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the back eases; amplitude of the elastic ones.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for linear progress t in [0, 1]: 0 at 0 and 1 at 1 (back and elastic
// eases leave [0, 1] in between). `overshoot` shapes back eases and is the amplitude of
// elastic ones; `period` is the elastic period (0 picks the usual 0.3). Ease::Curve reads
// as linear here; curves are evaluated by their owner.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

// Scene data names the ease (an unknown name is a load error listing these).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static constexpr std::pair<Ease, const char*> values[] = {
        {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
        {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
        {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
        {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
        {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
        {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
        {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
        {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
        {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
        {Ease::InOutBounce, "InOutBounce"}, {Ease::Curve, "Curve"},
    };
};

std::string_view EaseName(Ease ease);
// The ease with this name (exact, as listed by EaseName); nullopt for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
// Every ease name, comma separated, for error messages.
std::string EaseNameList();

}  // namespace engine
