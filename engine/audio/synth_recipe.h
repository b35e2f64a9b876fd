// SynthRecipe: a short sound described as data, so a designer can tune it without code.
// A recipe is a few layers mixed together; each layer is an oscillator or noise with its
// own start time, length, pitch sweep, envelope, wobble and filters. Times are seconds,
// frequencies hertz, gains linear.
//
//   {"length": 0.12, "layers": [
//       {"wave": "Sine", "frequency": 1800, "endFrequency": 900, "duration": 0.05,
//        "envelope": {"attack": 0.001, "decay": 0.04, "sustain": 0, "release": 0}}]}
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

template <>
struct EnumNames<Waveform> {
    static constexpr std::pair<Waveform, const char*> values[] = {{Waveform::Sine, "Sine"},
                                                                  {Waveform::Triangle, "Triangle"},
                                                                  {Waveform::Square, "Square"},
                                                                  {Waveform::Saw, "Saw"},
                                                                  {Waveform::Noise, "Noise"}};
};

// Attack rises linearly to full level, decay falls to the sustain level, release falls to
// silence at the end of the layer. Seconds, except sustain (a level in 0..1).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.02f;

    static void Reflect(Reflector<Envelope>& r) {
        r.Field("attack", &Envelope::attack)
            .Field("decay", &Envelope::decay)
            .Field("sustain", &Envelope::sustain)
            .Field("release", &Envelope::release);
    }
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    float start = 0;         // seconds into the clip
    float duration = 0.2f;   // seconds, release included
    float frequency = 440;   // at the start of the layer (noise: ignored)
    float endFrequency = 0;  // at the end; 0 keeps the pitch (the sweep is exponential)
    float gain = 1;          // mix level against the other layers
    float duty = 0.5f;       // share of the period a square wave is high
    float vibratoRate = 0;   // pitch wobble, hertz
    float vibratoDepth = 0;  // pitch wobble, semitones
    float tremoloRate = 0;   // level wobble, hertz
    float tremoloDepth = 0;  // level wobble, 0..1 (1 dips to silence)
    float lowpass = 0;       // cut-off in hertz; 0 = off
    float highpass = 0;      // cut-off in hertz; 0 = off
    int seed = 1;            // noise sequence, so a clip sounds the same every run
    Envelope envelope;

    static void Reflect(Reflector<SynthLayer>& r) {
        r.Field("wave", &SynthLayer::wave)
            .Field("start", &SynthLayer::start)
            .Field("duration", &SynthLayer::duration)
            .Field("frequency", &SynthLayer::frequency)
            .Field("endFrequency", &SynthLayer::endFrequency)
            .Field("gain", &SynthLayer::gain)
            .Field("duty", &SynthLayer::duty)
            .Field("vibratoRate", &SynthLayer::vibratoRate)
            .Field("vibratoDepth", &SynthLayer::vibratoDepth)
            .Field("tremoloRate", &SynthLayer::tremoloRate)
            .Field("tremoloDepth", &SynthLayer::tremoloDepth)
            .Field("lowpass", &SynthLayer::lowpass)
            .Field("highpass", &SynthLayer::highpass)
            .Field("seed", &SynthLayer::seed)
            .Field("envelope", &SynthLayer::envelope);
    }
};

struct SynthRecipe {
    float length = 0.3f;  // seconds of the finished clip
    float peak = 0.8f;    // the mix is scaled so its loudest sample has this level
    float loopBlend = 0;  // seconds: for looping clips, the tail past `length` is
                          // blended into the head so the loop point has no click
    std::vector<SynthLayer> layers;

    static void Reflect(Reflector<SynthRecipe>& r) {
        r.Field("length", &SynthRecipe::length)
            .Field("peak", &SynthRecipe::peak)
            .Field("loopBlend", &SynthRecipe::loopBlend)
            .Field("layers", &SynthRecipe::layers);
    }
};

// Problems that would make the recipe unplayable or meaningless (a length of zero, a
// frequency above what the sample rate can carry...), each naming the field. Empty when
// the recipe is sound.
std::vector<std::string> CheckRecipe(const SynthRecipe& recipe, int sampleRate);

}  // namespace engine
