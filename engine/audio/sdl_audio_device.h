// SdlAudioDevice: the mixer played through SDL's audio subsystem (stereo float at 48 kHz;
// SDL converts to whatever the hardware takes). Only the audio subsystem is started, so
// opening sound never waits on controller or haptic start-up.
#pragma once

#include <SDL2/SDL_audio.h>

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
  public:
    // nullptr with the reason when no output can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* error);
    ~SdlAudioDevice() override;

    const char* Name() const override { return "sdl"; }
    void SetPaused(bool paused) override;
    const std::string& DriverName() const { return _driver; }

  protected:
    void Lock() const override { SDL_LockAudioDevice(_device); }
    void Unlock() const override { SDL_UnlockAudioDevice(_device); }

  private:
    SdlAudioDevice() : AudioDevice(kSampleRate) {}
    static void Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID _device = 0;
    std::string _driver;
};

}  // namespace engine
