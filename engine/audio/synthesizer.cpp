// Layer rendering for recipes. Square and saw waves use PolyBLEP steps so high notes do
// not alias into a harsh buzz; noise comes from a seeded xorshift so clips repeat exactly.
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/format.h"

namespace engine {

namespace {

// Renders a checked recipe into one mono buffer of doubles, then scales it into the clip. Each
// layer runs sample by sample through oscillator or noise, filters, envelope and tremolo, and is
// added to the shared mix. The mix is longer than the clip by the loop blend, so that tail can be
// folded into the head before the peak is measured. Oscillator phase is counted in cycles from 0
// to 1, and filters and noise carry state from one sample to the next, so samples must be made in
// order.
constexpr double kTwoPi = 6.283185307179586;

// Softens the jump of a naive square or saw wave over one sample either side of it.
double PolyBlep(double phase, double step) {
    // Just after the jump the correction runs from -1 up to 0, so a square's +1 starts at 0,
    // midway between its two levels.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class NoiseSource {
  public:
    explicit NoiseSource(int seed) : _state(0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(seed)) {
        // Zero is a fixed point of xorshift: each Next would return -1.
        if (_state == 0)
            _state = 1;
    }
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        // The top 53 bits fill a double exactly; dividing by 2^52 gives 0 up to 2, shifted to -1
        // up to but not including 1.
        return static_cast<double>(_state >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

  private:
    uint64_t _state;
};

// One-pole filter; two in a row give a gentler 12 dB per octave slope.
class OnePole {
  public:
    // A cut-off of 0 gives a factor of 1, which passes the input through. At 44100 Hz a cut-off of
    // 1000 gives about 0.133.
    OnePole(double cutoff, int sampleRate)
        : _a(cutoff > 0 ? 1.0 - std::exp(-kTwoPi * cutoff / sampleRate) : 1.0) {}
    double Low(double x) {
        _y1 += _a * (x - _y1);
        _y2 += _a * (_y1 - _y2);
        return _y2;
    }

  private:
    double _a;
    double _y1 = 0, _y2 = 0;
};

double EnvelopeLevel(const Envelope& e, double t, double duration) {
    double level;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (e.decay > 0) {
        double since = (t - e.attack) / e.decay;
        level = e.sustain + (1.0 - e.sustain) * std::exp(-5.0 * since);
    } else {
        level = 1.0;  // no decay: full level until the release
    }
    double untilEnd = duration - t;
    // Multiplies whatever level is current, so a release may overlap attack or decay. If it is
    // longer than the layer, the layer starts already reduced.
    if (e.release > 0 && untilEnd < e.release)
        level *= std::max(0.0, untilEnd / e.release);
    return level;
}

// Needs a recipe that passed CheckRecipe: a negative start would wrap when cast to size_t.
void RenderLayer(const SynthLayer& layer, int sampleRate, std::vector<double>& mix) {
    const auto rate = static_cast<double>(sampleRate);
    const auto first = static_cast<size_t>(std::lround(layer.start * rate));
    const auto count = static_cast<size_t>(std::lround(layer.duration * rate));
    const size_t end = std::min(mix.size(), first + count);
    const double duration = layer.duration;
    const bool sweeps = layer.endFrequency > 0 && layer.endFrequency != layer.frequency;
    const double sweepRatio =
        sweeps ? static_cast<double>(layer.endFrequency) / layer.frequency : 1;

    NoiseSource noise(layer.seed);
    OnePole lowpass(layer.lowpass, sampleRate);
    OnePole highpassBase(layer.highpass, sampleRate);
    double phase = 0;
    for (size_t i = first; i < end; ++i) {
        double t = static_cast<double>(i - first) / rate;
        double frequency = layer.frequency;
        // Equal times give equal pitch ratios: 1800 to 900 Hz passes about 1273 Hz halfway.
        if (sweeps)
            frequency *= std::pow(sweepRatio, t / duration);
        if (layer.vibratoDepth > 0)
            frequency *=
                std::pow(2.0, layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
        // Cycles per sample: 441 Hz at 44100 is 0.01. Adding steps up keeps the wave continuous
        // while the pitch moves.
        double step = frequency / rate;

        double value = 0;
        switch (layer.wave) {
            case Waveform::Sine:
                value = std::sin(kTwoPi * phase);
                break;
            case Waveform::Triangle:
                value = 4.0 * std::fabs(phase - 0.5) - 1.0;
                break;
            case Waveform::Square: {
                double duty = layer.duty;
                value = phase < duty ? 1.0 : -1.0;
                value += PolyBlep(phase, step);
                // The shift brings the falling edge to phase 0, where PolyBlep expects a jump:
                // with duty 0.25, phase 0.25 maps to 0.
                value -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
                value -= 2.0 * duty - 1.0;  // a narrow pulse would otherwise sit off centre
                break;
            }
            case Waveform::Saw:
                value = 2.0 * phase - 1.0 - PolyBlep(phase, step);
                break;
            case Waveform::Noise:
                value = noise.Next();
                break;
        }
        phase += step;
        phase -= std::floor(phase);

        if (layer.lowpass > 0)
            value = lowpass.Low(value);
        // What the low-pass keeps is subtracted, leaving the highs.
        if (layer.highpass > 0)
            value -= highpassBase.Low(value);

        double level = layer.gain * EnvelopeLevel(layer.envelope, t, duration);
        if (layer.tremoloDepth > 0)
            level *=
                1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * layer.tremoloRate * t));
        mix[i] += value * level;
    }
}

}  // namespace

// The clip is written only once nothing can fail any more; on failure it stays untouched and
// messages are appended to problems, which may be null.
bool Synthesize(const std::string& name, const SynthRecipe& recipe, int sampleRate, AudioClip* out,
                std::vector<std::string>* problems) {
    std::vector<std::string> found = CheckRecipe(recipe, sampleRate);
    if (found.empty()) {
        const auto frames = static_cast<size_t>(std::ceil(recipe.length * sampleRate));
        const auto blendFrames = static_cast<size_t>(std::lround(recipe.loopBlend * sampleRate));
        std::vector<double> mix(frames + blendFrames, 0.0);
        for (const SynthLayer& layer : recipe.layers)
            RenderLayer(layer, sampleRate, mix);

        // The tail rendered past the end continues the sound; fading it into the head makes
        // the jump from the last sample back to the first one seamless.
        for (size_t i = 0; i < blendFrames; ++i) {
            // At i = 0 the head has weight 0, so the clip opens with the very sample that would
            // have followed its last one.
            double head = static_cast<double>(i) / static_cast<double>(blendFrames);
            mix[i] = mix[i] * head + mix[frames + i] * (1.0 - head);
        }
        // The tail goes before the peak is measured, so it can't influence the scale.
        mix.resize(frames);

        double peak = 0;
        for (double sample : mix)
            peak = std::max(peak, std::fabs(sample));
        // Also keeps the division below away from zero.
        if (peak < 1e-6) {
            found.push_back(
                "comes out silent: every layer has zero gain or lies past the end of the clip");
        } else {
            double scale = recipe.peak / peak;
            out->name = name;
            out->sampleRate = sampleRate;
            out->channels = 1;
            out->samples.resize(frames);
            for (size_t i = 0; i < frames; ++i)
                out->samples[i] = static_cast<float>(mix[i] * scale);
            return true;
        }
    }
    if (problems != nullptr) {
        for (const std::string& problem : found)
            problems->push_back(Format("sound recipe '{0}': {1}", name, problem));
    }
    return false;
}

}  // namespace engine
