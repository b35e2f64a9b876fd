// Voice pool and the mixing loop. Positions are 32.32 fixed point so any clip sample rate
// and pitch plays at the device rate with linear interpolation and no drift.
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// One whole clip frame in 32.32 fixed point. The upper 32 bits of a position are the frame index
// and the lower 32 the fraction, so frame 2.5 is 2.5 * kOne.
constexpr uint64_t kOne = 1ull << 32;
constexpr float kMinPitch = 1.0f / 16.0f;
constexpr float kMaxPitch = 16.0f;

// NaN compares false with both limits and would slip through clamp, so it is caught first.
// Infinity also gives silence rather than full volume.
float SafeVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float SafePitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}

}  // namespace

// A zero or negative rate falls back to 48000, since StepFor divides by it.
Mixer::Mixer(int sampleRate) : _sampleRate(sampleRate > 0 ? sampleRate : 48000) {}

Mixer::Voice* Mixer::Find(VoiceHandle voice) {
    // Handles count from 1 so that 0 can mean no voice; the slot is index - 1. The generation must
    // match too, or an old handle would control the sound that later took over its slot.
    if (voice.index == 0 || voice.index > kMaxVoices)
        return nullptr;
    Voice& v = _voices[voice.index - 1];
    return v.generation == voice.generation && v.state == State::Playing ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceHandle voice) const {
    return const_cast<Mixer*>(this)->Find(voice);
}

uint64_t Mixer::StepFor(const Voice& voice) const {
    double ratio =
        static_cast<double>(voice.clip->sampleRate) / _sampleRate * SafePitch(voice.settings.pitch);
    // A 24000 Hz clip on a 48000 Hz device at pitch 1 has ratio 0.5 and step 2^31, so it moves one
    // clip frame every two output frames. The minimum of 1 keeps a voice from standing still.
    return std::max<uint64_t>(1, static_cast<uint64_t>(ratio * static_cast<double>(kOne)));
}

// A voice that is not playing wins at once, even after a victim was noted. Otherwise the largest
// priority number loses, and the oldest among equals. With voices at 64, 200 and 200, a newcomer
// at 128 takes the older 200; if all were below 128 the result is -1.
int Mixer::PickVoice(int priority) {
    int victim = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = _voices[i];
        if (v.state != State::Playing)
            return i;
        if (v.settings.priority < priority)
            continue;  // more important than the newcomer
        if (victim < 0 || v.settings.priority > _voices[victim].settings.priority ||
            (v.settings.priority == _voices[victim].settings.priority &&
             v.order < _voices[victim].order))
            victim = i;
    }
    return victim;
}

VoiceHandle Mixer::Play(AudioClipPtr clip, const VoiceSettings& settings) {
    if (clip == nullptr || clip->FrameCount() == 0)
        return {};
    int priority = std::clamp(settings.priority, kMinPriority, kMaxPriority);
    int index = PickVoice(priority);
    if (index < 0) {
        ++_dropped;
        return {};
    }
    Voice& v = _voices[index];
    // Makes handles to the slot's previous sound stale, so a source whose voice was taken sees its
    // sound as ended.
    ++v.generation;
    v.clip = std::move(clip);
    v.samples = v.clip->samples.data();
    v.frames = static_cast<uint64_t>(v.clip->FrameCount());
    v.channels = v.clip->channels;
    v.position = 0;
    v.settings = settings;
    v.settings.volume = SafeVolume(settings.volume);
    v.settings.pitch = SafePitch(settings.pitch);
    v.settings.priority = priority;
    // StepFor reads the clip and the pitch, so both must be in place by now.
    v.step = StepFor(v);
    v.order = ++_started;
    v.state = State::Playing;
    return VoiceHandle{static_cast<uint32_t>(index + 1), v.generation};
}

void Mixer::Stop(VoiceHandle voice) {
    if (Voice* v = Find(voice)) {
        v->state = State::Free;
        v->clip.reset();
        v->samples = nullptr;
    }
}

void Mixer::StopAll() {
    for (Voice& v : _voices) {
        v.state = State::Free;
        v.clip.reset();
        v.samples = nullptr;
    }
}

bool Mixer::IsPlaying(VoiceHandle voice) const {
    return Find(voice) != nullptr;
}

void Mixer::SetVolume(VoiceHandle voice, float volume) {
    if (Voice* v = Find(voice))
        v->settings.volume = SafeVolume(volume);
}

void Mixer::SetPitch(VoiceHandle voice, float pitch) {
    if (Voice* v = Find(voice)) {
        v->settings.pitch = SafePitch(pitch);
        v->step = StepFor(*v);
    }
}

bool Mixer::Describe(VoiceHandle voice, VoiceInfo* out) const {
    const Voice* v = Find(voice);
    if (v == nullptr)
        return false;
    out->clip = v->clip.get();
    out->settings = v->settings;
    // Fixed point to frames, then to seconds: frame 24000 of a 48000 Hz clip gives 0.5.
    out->position =
        static_cast<float>(static_cast<double>(v->position) / kOne / v->clip->sampleRate);
    out->effectiveVolume = v->settings.volume * _masterVolume;
    return true;
}

int Mixer::PlayingCount() const {
    int count = 0;
    for (const Voice& v : _voices)
        count += v.state == State::Playing ? 1 : 0;
    return count;
}

bool Mixer::Move(Voice& v) {
    v.position += v.step;
    if ((v.position >> 32) < v.frames)
        return true;
    if (!v.settings.loop)
        return false;
    // The remainder keeps the overshoot, so loops do not drift: in a 100-frame clip, 99.5 plus a
    // step of 1 gives 100.5, which wraps to 0.5.
    v.position %= v.frames << 32;
    return true;
}

void Mixer::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(frames, 0)));
    for (Voice& v : _voices) {
        if (v.state != State::Playing)
            continue;
        const float gain = v.settings.volume * _masterVolume;
        const bool stereo = v.channels == 2;
        for (int f = 0; f < frames; ++f) {
            uint64_t index = v.position >> 32;
            float frac = static_cast<float>(v.position & (kOne - 1)) / static_cast<float>(kOne);
            uint64_t next = index + 1;
            // The last frame has no successor: a loop blends into frame 0, a one-shot repeats its
            // last frame, and neither reads past the samples.
            if (next >= v.frames)
                next = v.settings.loop ? 0 : index;
            float left, right;
            if (stereo) {
                const float* a = v.samples + index * 2;
                const float* b = v.samples + next * 2;
                left = a[0] + (b[0] - a[0]) * frac;
                right = a[1] + (b[1] - a[1]) * frac;
            } else {
                float a = v.samples[index];
                left = right = a + (v.samples[next] - a) * frac;
            }
            out[2 * f] += left * gain;
            out[2 * f + 1] += right * gain;
            if (!Move(v)) {
                // The clip reference stays until Collect, since releasing it here could free
                // memory on the audio thread.
                v.state = State::Finished;
                break;
            }
        }
    }
    // Limits the sum, not each voice: two voices at 0.8 add up to 1.6 and come out as 1.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(int frames) {
    if (frames <= 0)
        return;
    for (Voice& v : _voices) {
        if (v.state != State::Playing)
            continue;
        // One multiplication lands where that many calls of Move would, including the wrap of a
        // loop.
        v.position += v.step * static_cast<uint64_t>(frames);
        if ((v.position >> 32) < v.frames)
            continue;
        if (v.settings.loop)
            v.position %= v.frames << 32;
        else
            v.state = State::Finished;
    }
}

void Mixer::Collect() {
    for (Voice& v : _voices) {
        if (v.state == State::Finished) {
            v.state = State::Free;
            v.clip.reset();
            v.samples = nullptr;
        }
    }
}

}  // namespace engine
