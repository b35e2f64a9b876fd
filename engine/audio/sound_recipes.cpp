// The built-in recipes, tuned by ear: short, bright and clean, as a mobile game sounds.
// Each is a few layers: a pitched body, a noise transient for the attack, sometimes a
// high partial for sparkle.
#include "engine/audio/sound_recipes.h"

namespace engine {

namespace {

using W = Waveform;

// A struck sound: 1 ms of attack, then a fall to a sustain of zero, so the decay time sets how
// long the layer is heard. The layer's duration should leave room for it; ButtonClick pairs a
// decay of 0.018 with a duration of 0.035.
Envelope Pluck(float decay, float release = 0.01f) {
    return Envelope{.attack = 0.001f, .decay = decay, .sustain = 0, .release = release};
}
// The opposite of Pluck: no decay and full sustain, so the level stays flat between attack and
// release. EngineLoop passes zero for both times to get a constant level.
Envelope Held(float attack, float release) {
    return Envelope{.attack = attack, .decay = 0, .sustain = 1, .release = release};
}

// Two falling sine layers and a noise tick, all starting at 0. The longest lasts 0.06 s, inside
// the 0.08 s length. The upper sine drops an octave, from 2200 to 1100, and is gone before the
// lower one, which leaves a small thump under the click.
SynthRecipe ButtonClick() {
    // These are designated initializers, which C++ requires in the order the fields are declared;
    // a field moved out of order does not compile. Fields left out keep the defaults of
    // SynthRecipe and its layers.
    return SynthRecipe{.length = 0.08f,
                       .peak = 0.7f,
                       .layers = {
                           {.wave = W::Sine,
                            .duration = 0.035f,
                            .frequency = 2200,
                            .endFrequency = 1100,
                            .envelope = Pluck(0.018f, 0.005f)},
                           {.wave = W::Sine,
                            .duration = 0.06f,
                            .frequency = 620,
                            .endFrequency = 380,
                            .gain = 0.35f,
                            .envelope = Pluck(0.03f)},
                           {.wave = W::Noise,
                            .duration = 0.012f,
                            .gain = 0.3f,
                            .highpass = 3000,
                            .seed = 3,
                            .envelope = Pluck(0.006f, 0.002f)},
                       }};
}

// Two events on one timeline. The zip takes up the first 0.12 s, and the three buckle layers share
// a start of 0.1, so the closing lands just as the zip dies away. To move the buckle, change all
// three starts together. The latest layer ends at 0.1 + 0.22 = 0.32 s, within the 0.36 s length.
SynthRecipe RopeAttach() {
    return SynthRecipe{
        .length = 0.36f,
        .peak = 0.8f,
        .layers = {
            // the strap zipping tight
            {.wave = W::Noise,
             .duration = 0.12f,
             .gain = 0.45f,
             .lowpass = 7000,
             .highpass = 1500,
             .seed = 7,
             .envelope = {.attack = 0.03f, .decay = 0.08f, .sustain = 0.3f, .release = 0.03f}},
            {.wave = W::Square,
             .duration = 0.1f,
             .frequency = 320,
             .endFrequency = 900,
             .gain = 0.22f,
             .lowpass = 2600,
             .envelope = Held(0.01f, 0.03f)},
            // the buckle closing
            {.wave = W::Sine,
             .start = 0.1f,
             .duration = 0.22f,
             .frequency = 190,
             .endFrequency = 85,
             .envelope = Pluck(0.11f, 0.03f)},
            {.wave = W::Triangle,
             .start = 0.1f,
             .duration = 0.18f,
             .frequency = 1480,
             .endFrequency = 1380,
             .gain = 0.3f,
             .envelope = Pluck(0.08f, 0.03f)},
            {.wave = W::Noise,
             .start = 0.1f,
             .duration = 0.02f,
             .gain = 0.5f,
             .lowpass = 5000,
             .seed = 11,
             .envelope = Pluck(0.01f, 0.004f)},
        }};
}

// The rates are tied together: 52 Hz is four times the firing rate of 13 and 26 Hz is twice it, so
// each chug holds four saw cycles and two pulse cycles. Over the 1 s length all three complete
// whole cycles (52, 26 and 13), which lets the end meet the start in step. A new firing rate needs
// matching frequencies and a whole number of cycles per loop.
SynthRecipe EngineLoop() {
    // A diesel idle: a low saw and a half-speed pulse chugging at the firing rate, over a
    // rumble of filtered noise. Loops seamlessly (the tail is blended into the head).
    constexpr float kFiring = 13.0f;
    // Layers last 1.12 s, the length of 1.0 plus the loopBlend of 0.12, so there is sound left
    // beyond the end to blend into the head. If either value changes, the durations must follow.
    // The noise has no cycle to line up, so it depends on this blend the most.
    return SynthRecipe{.length = 1.0f,
                       .peak = 0.6f,
                       .loopBlend = 0.12f,
                       .layers = {
                           {.wave = W::Saw,
                            .duration = 1.12f,
                            .frequency = 52,
                            .tremoloRate = kFiring,
                            .tremoloDepth = 0.6f,
                            .lowpass = 650,
                            .envelope = Held(0, 0)},
                           {.wave = W::Square,
                            .duration = 1.12f,
                            .frequency = 26,
                            .gain = 0.6f,
                            .duty = 0.3f,
                            .lowpass = 280,
                            .envelope = Held(0, 0)},
                           {.wave = W::Noise,
                            .duration = 1.12f,
                            .gain = 0.4f,
                            .tremoloRate = kFiring,
                            .tremoloDepth = 0.8f,
                            .lowpass = 380,
                            .seed = 5,
                            .envelope = Held(0, 0)},
                       }};
}

// The body is a sine falling from 140 to 45 Hz, with low noise and a short square on top for the
// impact. The rattle starts 0.03 s later, after the first knock, and runs to 0.43 s, close to the
// 0.45 s length. Its gain of 0.1 and its highpass at 2500 keep it apart from the body, which lies
// far below.
SynthRecipe Hit() {
    return SynthRecipe{.length = 0.45f,
                       .peak = 0.9f,
                       .layers = {
                           {.wave = W::Sine,
                            .duration = 0.35f,
                            .frequency = 140,
                            .endFrequency = 45,
                            .envelope = Pluck(0.18f, 0.05f)},
                           {.wave = W::Noise,
                            .duration = 0.25f,
                            .gain = 0.5f,
                            .lowpass = 900,
                            .seed = 13,
                            .envelope = Pluck(0.07f, 0.04f)},
                           {.wave = W::Square,
                            .duration = 0.12f,
                            .frequency = 220,
                            .endFrequency = 90,
                            .gain = 0.3f,
                            .duty = 0.3f,
                            .lowpass = 1200,
                            .envelope = Pluck(0.06f, 0.02f)},
                           // loose metal rattling after the impact
                           {.wave = W::Noise,
                            .start = 0.03f,
                            .duration = 0.4f,
                            .gain = 0.1f,
                            .tremoloRate = 30,
                            .tremoloDepth = 0.7f,
                            .highpass = 2500,
                            .seed = 17,
                            .envelope = Pluck(0.2f, 0.06f)},
                       }};
}

// Four layers split the work by time and pitch: the crack has the shortest decay, 0.12 s, and sits
// above 1500 Hz, while the rumble is held under 300 Hz and starts at 0.1. The rumble ends last, at
// 0.1 + 1.45 = 1.55 s, so the 1.6 s length covers it. Its attack of 0.05 s lets it swell in behind
// the crack instead of adding a second knock.
SynthRecipe Blast() {
    // The three noise layers have different seeds, 19, 23 and 29. No two noise layers in these
    // recipes share one; keep it so when adding a layer, so that layers do not draw on the same
    // random sequence.
    return SynthRecipe{
        .length = 1.6f,
        .peak = 0.95f,
        .layers = {
            {.wave = W::Noise,
             .duration = 1.5f,
             .lowpass = 900,
             .seed = 19,
             .envelope = {.attack = 0.004f, .decay = 0.8f, .sustain = 0, .release = 0.3f}},
            {.wave = W::Sine,
             .duration = 1.2f,
             .frequency = 90,
             .endFrequency = 28,
             .gain = 0.9f,
             .envelope = Pluck(0.6f, 0.2f)},
            // the crack at the start
            {.wave = W::Noise,
             .duration = 0.4f,
             .gain = 0.55f,
             .lowpass = 6000,
             .highpass = 1500,
             .seed = 23,
             .envelope = Pluck(0.12f, 0.05f)},
            // rolling rumble
            {.wave = W::Noise,
             .start = 0.1f,
             .duration = 1.45f,
             .gain = 0.6f,
             .tremoloRate = 7,
             .tremoloDepth = 0.4f,
             .lowpass = 300,
             .seed = 29,
             .envelope = {.attack = 0.05f, .decay = 0.9f, .sustain = 0, .release = 0.3f}},
        }};
}

// The click takes the first 0.05 s and the chord enters at 0.06, just after it. The 3136 Hz
// partial is an octave above the 1568 Hz one and decays sooner, so the ring grows duller as it
// fades. The triangle comes 0.07 s after the chord as the second strike and ends at 0.73 s, inside
// the 0.75 s length.
SynthRecipe Cash() {
    // "Ka-ching": a drawer click, then a bright bell chord with a second shimmer.
    return SynthRecipe{.length = 0.75f,
                       .peak = 0.75f,
                       .layers = {
                           {.wave = W::Noise,
                            .duration = 0.05f,
                            .gain = 0.4f,
                            .highpass = 4000,
                            .seed = 31,
                            .envelope = Pluck(0.025f, 0.01f)},
                           {.wave = W::Square,
                            .start = 0.06f,
                            .duration = 0.5f,
                            .frequency = 1568,
                            .gain = 0.3f,
                            .lowpass = 6000,
                            .envelope = Pluck(0.3f, 0.05f)},
                           {.wave = W::Sine,
                            .start = 0.06f,
                            .duration = 0.6f,
                            .frequency = 2093,
                            .gain = 0.5f,
                            .envelope = Pluck(0.36f, 0.06f)},
                           {.wave = W::Sine,
                            .start = 0.06f,
                            .duration = 0.3f,
                            .frequency = 3136,
                            .gain = 0.25f,
                            .vibratoRate = 7,
                            .vibratoDepth = 0.1f,
                            .envelope = Pluck(0.18f, 0.05f)},
                           {.wave = W::Triangle,
                            .start = 0.13f,
                            .duration = 0.6f,
                            .frequency = 2637,
                            .gain = 0.4f,
                            .envelope = Pluck(0.34f, 0.08f)},
                       }};
}

SynthRecipe Success() {
    // A rising major arpeggio ending on a held, shimmering octave.
    Envelope note{.attack = 0.005f, .decay = 0.15f, .sustain = 0.4f, .release = 0.08f};
    // Used by the three layers that start at 0.27. It sustains a little higher than note and
    // releases over 0.3 s instead of 0.08, so the ending rings out while the earlier notes stay
    // short.
    Envelope last{.attack = 0.005f, .decay = 0.25f, .sustain = 0.5f, .release = 0.3f};
    // Notes start 0.09 s apart but last 0.22 s, so neighbours overlap and the run sounds joined.
    // The ending stacks three octaves, 523.25, 1046.5 and 2093 Hz, with vibrato on the top one
    // alone. It stops at 0.27 + 0.7 = 0.97 s, which the 1.0 s length must cover.
    return SynthRecipe{
        .length = 1.0f,
        .peak = 0.75f,
        .layers = {
            {.wave = W::Triangle, .duration = 0.22f, .frequency = 523.25f, .envelope = note},
            {.wave = W::Triangle,
             .start = 0.09f,
             .duration = 0.22f,
             .frequency = 659.25f,
             .envelope = note},
            {.wave = W::Triangle,
             .start = 0.18f,
             .duration = 0.22f,
             .frequency = 783.99f,
             .envelope = note},
            {.wave = W::Triangle,
             .start = 0.27f,
             .duration = 0.7f,
             .frequency = 1046.5f,
             .envelope = last},
            {.wave = W::Square,
             .start = 0.27f,
             .duration = 0.7f,
             .frequency = 523.25f,
             .gain = 0.25f,
             .lowpass = 2400,
             .envelope = last},
            {.wave = W::Sine,
             .start = 0.27f,
             .duration = 0.7f,
             .frequency = 2093,
             .gain = 0.25f,
             .vibratoRate = 5,
             .vibratoDepth = 0.15f,
             .envelope = last},
        }};
}

SynthRecipe Fail() {
    // Three falling "wah" notes, the last one sagging and wobbling.
    Envelope note{.attack = 0.01f, .decay = 0.2f, .sustain = 0.5f, .release = 0.05f};
    // Shared by the saw and triangle of the final note, so that they fade as one. The release is
    // 0.25 s against 0.05 for the notes before it.
    Envelope last{.attack = 0.01f, .decay = 0.3f, .sustain = 0.5f, .release = 0.25f};
    // Each note is a saw with a triangle an octave below it, such as 392 over 196 Hz; change the
    // two together, end frequencies included. Starts are 0.26 s apart and notes last 0.24 s, which
    // leaves a gap of 0.02 s between them. The first two sag by about a semitone, while the last
    // slides from 262 to 196 Hz and ends at 1.04 s, just inside the 1.05 s length.
    return SynthRecipe{.length = 1.05f,
                       .peak = 0.7f,
                       .layers = {
                           {.wave = W::Saw,
                            .duration = 0.24f,
                            .frequency = 392,
                            .endFrequency = 370,
                            .gain = 0.6f,
                            .lowpass = 1500,
                            .envelope = note},
                           {.wave = W::Triangle,
                            .duration = 0.24f,
                            .frequency = 196,
                            .endFrequency = 185,
                            .gain = 0.5f,
                            .envelope = note},
                           {.wave = W::Saw,
                            .start = 0.26f,
                            .duration = 0.24f,
                            .frequency = 330,
                            .endFrequency = 311,
                            .gain = 0.6f,
                            .lowpass = 1400,
                            .envelope = note},
                           {.wave = W::Triangle,
                            .start = 0.26f,
                            .duration = 0.24f,
                            .frequency = 165,
                            .endFrequency = 156,
                            .gain = 0.5f,
                            .envelope = note},
                           {.wave = W::Saw,
                            .start = 0.52f,
                            .duration = 0.52f,
                            .frequency = 262,
                            .endFrequency = 196,
                            .gain = 0.6f,
                            .vibratoRate = 6,
                            .vibratoDepth = 0.3f,
                            .lowpass = 1200,
                            .envelope = last},
                           {.wave = W::Triangle,
                            .start = 0.52f,
                            .duration = 0.52f,
                            .frequency = 131,
                            .endFrequency = 98,
                            .gain = 0.5f,
                            .vibratoRate = 6,
                            .vibratoDepth = 0.3f,
                            .envelope = last},
                       }};
}

}  // namespace

// The names are the keys that scene data and ClipLibrary::Get use, so renaming one breaks the
// clips that refer to it. A new name must be unique and must not end in .wav, or Get would look
// for a file instead.
const std::vector<std::pair<std::string, SynthRecipe>>& BuiltInSoundRecipes() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. ClipLibrary copies the entries into its own map; replacing a recipe there does
    // not change this list.
    static const std::vector<std::pair<std::string, SynthRecipe>> recipes = {
        {"button_click", ButtonClick()},
        {"rope_attach", RopeAttach()},
        {"engine_loop", EngineLoop()},
        {"hit", Hit()},
        {"blast", Blast()},
        {"cash", Cash()},
        {"success", Success()},
        {"fail", Fail()},
    };
    return recipes;
}

}  // namespace engine
