// Checks a sound recipe before it is synthesised, so bad designer data is refused with a
// message naming the layer and field instead of turning into silence or noise.
#include "engine/audio/synth_recipe.h"

#include <cmath>

#include "engine/core/format.h"

namespace engine {

namespace {

// Gathers each broken rule in a recipe as one text instead of stopping at the first, so a designer
// can fix them in one go. Whole-recipe fields are tested first, then each layer's fields in turn,
// with the layer's index put in front of the field name. An empty result is what lets Synthesize
// go on to render, and the rendering maths leans on these ranges.
constexpr float kMaxLength = 20.0f;  // seconds; longer sounds belong in a WAV file

bool Finite(float value) {
    return std::isfinite(value);
}

}  // namespace

std::vector<std::string> CheckRecipe(const SynthRecipe& recipe, int sampleRate) {
    std::vector<std::string> problems;
    auto problem = [&](std::string text) { problems.push_back(std::move(text)); };
    float nyquist = static_cast<float>(sampleRate) / 2.0f;

    // The finite test has to be explicit here: NaN makes both comparisons false and would
    // otherwise slip through.
    if (!Finite(recipe.length) || recipe.length <= 0 || recipe.length > kMaxLength)
        problem(Format("length {0} must be above 0 and at most {1} seconds", recipe.length,
                       kMaxLength));
    if (!Finite(recipe.peak) || recipe.peak <= 0 || recipe.peak > 1)
        problem(Format("peak {0} must be above 0 and at most 1", recipe.peak));
    // Half the length keeps the blended head inside the clip: a length of 0.3 allows at most 0.15.
    if (!Finite(recipe.loopBlend) || recipe.loopBlend < 0 || recipe.loopBlend > recipe.length / 2)
        problem(Format("loopBlend {0} must be between 0 and half the length", recipe.loopBlend));
    if (recipe.layers.empty())
        problem("has no layers: add at least one oscillator or noise layer");

    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const SynthLayer& layer = recipe.layers[i];
        std::string at = Format("layers[{0}].", i);
        // With lowOpen the low bound itself is refused. A gain of 5 in the third layer reads
        // "layers[2].gain 5 must be at least 0 and at most 4".
        auto check = [&](const char* field, float value, float low, float high, bool lowOpen) {
            bool ok = Finite(value) && (lowOpen ? value > low : value >= low) && value <= high;
            if (!ok)
                problem(Format("{0}{1} {2} must be {3} {4} and at most {5}", at, field, value,
                               lowOpen ? "above" : "at least", low, high));
        };
        check("start", layer.start, 0, recipe.length, false);
        // Not tied to the recipe's length, since RenderLayer cuts off whatever runs past the mix.
        check("duration", layer.duration, 0, kMaxLength, true);
        if (layer.wave != Waveform::Noise) {
            check("frequency", layer.frequency, 0, nyquist, true);
            // Zero means no sweep, so it skips the check that would refuse it.
            if (layer.endFrequency != 0)
                check("endFrequency", layer.endFrequency, 0, nyquist, true);
        }
        check("gain", layer.gain, 0, 4, false);
        check("duty", layer.duty, 0.01f, 0.99f, false);
        check("vibratoRate", layer.vibratoRate, 0, 100, false);
        check("vibratoDepth", layer.vibratoDepth, 0, 24, false);
        check("tremoloRate", layer.tremoloRate, 0, 200, false);
        check("tremoloDepth", layer.tremoloDepth, 0, 1, false);
        check("lowpass", layer.lowpass, 0, nyquist, false);
        check("highpass", layer.highpass, 0, nyquist, false);
        check("envelope.attack", layer.envelope.attack, 0, kMaxLength, false);
        check("envelope.decay", layer.envelope.decay, 0, kMaxLength, false);
        check("envelope.sustain", layer.envelope.sustain, 0, 1, false);
        check("envelope.release", layer.envelope.release, 0, kMaxLength, false);
    }
    return problems;
}

}  // namespace engine
