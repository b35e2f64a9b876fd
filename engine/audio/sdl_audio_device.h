// SdlAudioDevice: the mixer played through SDL's audio subsystem (stereo float at 48 kHz;
// SDL converts to whatever the hardware takes). Only the audio subsystem is started, so
// opening sound never waits on controller or haptic start-up.
//
// Opening runs on a helper thread: a sound server or driver can take a tenth of a second
// to answer, or to say there is no sound card, and the first frame should not wait for
// it. Until the output is open (and for good, if it cannot open) voices move on with the
// frame time as on the null device, so a sound started early simply ends on time.
#pragma once

#include <SDL2/SDL_audio.h>

#include <future>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
  public:
    enum class State { Opening, Open, Failed };

    static std::unique_ptr<SdlAudioDevice> StartOpening();
    ~SdlAudioDevice() override;  // waits for an opening still under way

    const char* Name() const override { return "sdl"; }
    void SetPaused(bool paused) override;
    // Main thread: takes up the opened output once it is ready (logging why when it
    // cannot open), then moves the voices on.
    void Update(float seconds) override;

    State GetState() const { return _state; }
    // Blocks until the opening has ended, then takes up its result.
    State WaitUntilOpened();
    const std::string& DriverName() const { return _driver; }
    // Why the output did not open (empty unless Failed).
    const std::string& FailureReason() const { return _failure; }

  protected:
    void Lock() const override;
    void Unlock() const override;

  private:
    struct Opened {
        SDL_AudioDeviceID device = 0;
        std::string driver;
        std::string error;
    };

    SdlAudioDevice() : AudioDevice(kSampleRate) {}
    static Opened OpenOutput(SdlAudioDevice* self);
    static void Callback(void* self, Uint8* stream, int length);
    void TakeUpOpening();

    std::future<Opened> _opening;
    State _state = State::Opening;
    SDL_AudioDeviceID _device = 0;
    std::string _driver;
    std::string _failure;
    bool _paused = false;
};

}  // namespace engine
