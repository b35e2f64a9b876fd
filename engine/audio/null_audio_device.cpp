// Frame-driven play state for headless runs.
#include "engine/audio/null_audio_device.h"

#include <algorithm>

namespace engine {

VoiceHandle NullAudioDevice::Play(AudioClipPtr clip, const VoiceSettings& settings) {
    // The count picks the slot, so play 256, counting from 0, overwrites slot 0. The clip is
    // copied here because the call below moves it away.
    PlayRecord& record = _history[_playCount % kHistorySize];
    record.clip = clip;
    record.time = _clock;
    record.settings = settings;
    record.effectiveVolume = settings.volume * MasterVolume();
    record.voice = AudioDevice::Play(std::move(clip), settings);
    ++_playCount;
    return record.voice;
}

void NullAudioDevice::Update(float seconds) {
    // While paused, the clock and the voices both stand still, but the base update still runs.
    if (!_paused && seconds > 0) {
        _clock += seconds;
        AdvanceSilently(seconds);
    }
    AudioDevice::Update(seconds);
}

std::vector<PlayRecord> NullAudioDevice::History() const {
    std::vector<PlayRecord> out;
    size_t count = std::min(_playCount, kHistorySize);
    for (size_t i = _playCount - count; i < _playCount; ++i)
        out.push_back(_history[i % kHistorySize]);
    return out;
}

void NullAudioDevice::ClearHistory() {
    for (PlayRecord& record : _history)
        record = PlayRecord{};
    _playCount = 0;
}

void NullAudioDevice::Peek(float* out, int frames) const {
    // Mix moves positions and may finish voices, so it runs on a copy and the real play state
    // stays untouched.
    Mixer copy = _mixer;
    copy.Mix(out, frames);
}

}  // namespace engine
