// SDL audio start-up and the audio-thread callback. The callback runs with the device
// locked, so it and the main thread's voice calls never overlap.
#include "engine/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include "engine/core/format.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr)
            *error = Format("cannot start SDL audio: {0}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms: short enough for button feedback
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->_device == 0) {
        if (error != nullptr)
            *error = Format("cannot open an audio output: {0}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_driver = driver != nullptr ? driver : "";
    SDL_PauseAudioDevice(device->_device, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::SetPaused(bool paused) {
    SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    int frames = length / static_cast<int>(2 * sizeof(float));
    device->_mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
