// SDL audio start-up on a helper thread and the audio-thread callback. The callback runs
// with the device locked, so it and the main thread's voice calls never overlap; it only
// starts once the main thread has taken up the opened output and unpaused it.
#include "engine/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <chrono>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::StartOpening() {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->_opening = std::async(std::launch::async, &SdlAudioDevice::OpenOutput, device.get());
    return device;
}

SdlAudioDevice::Opened SdlAudioDevice::OpenOutput(SdlAudioDevice* self) {
    Opened result;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        result.error = Format("cannot start SDL audio: {0}", SDL_GetError());
        return result;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms: short enough for button feedback
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = self;
    SDL_AudioSpec have{};
    // Opened paused: the callback must not touch the mixer before the main thread takes
    // the device up.
    result.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (result.device == 0) {
        result.error = Format("cannot open an audio output: {0}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    result.driver = driver != nullptr ? driver : "";
    return result;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_opening.valid())
        TakeUpOpening();
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::TakeUpOpening() {
    Opened result = _opening.get();
    if (result.device == 0) {
        _state = State::Failed;
        _failure = result.error;
        Debug::LogWarning("Audio: " + _failure + "; the game runs without sound");
        return;
    }
    _device = result.device;
    _driver = std::move(result.driver);
    _state = State::Open;
    SDL_PauseAudioDevice(_device, _paused ? 1 : 0);
}

SdlAudioDevice::State SdlAudioDevice::WaitUntilOpened() {
    if (_opening.valid())
        TakeUpOpening();
    return _state;
}

void SdlAudioDevice::Update(float seconds) {
    if (_opening.valid() &&
        _opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        TakeUpOpening();
    }
    if (_state != State::Open && !_paused && seconds > 0)
        AdvanceSilently(seconds);
    AudioDevice::Update(seconds);
}

void SdlAudioDevice::SetPaused(bool paused) {
    _paused = paused;
    if (_state == State::Open)
        SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void SdlAudioDevice::Lock() const {
    if (_state == State::Open)
        SDL_LockAudioDevice(_device);
}

void SdlAudioDevice::Unlock() const {
    if (_state == State::Open)
        SDL_UnlockAudioDevice(_device);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    int frames = length / static_cast<int>(2 * sizeof(float));
    device->_mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
