// AudioModule: the engine's sound service. It owns the output device (the system device
// in windowed runs, the null device headless and in tests), the clip library and the
// listener's master volume, and moves the device on at the start of every frame.
//
//   auto& audio = engine.AddModule<engine::AudioModule>();        // null device
//   engine.AddModule<engine::AudioModule>(engine::AudioSettings{engine::AudioDeviceKind::System});
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine_module.h"

namespace engine {

class NullAudioDevice;

struct AudioSettings {
    AudioDeviceKind device = AudioDeviceKind::Null;
    // A recipe file read on first use of the library (empty: built-in recipes only).
    std::string recipeFile;
};

class AudioModule : public EngineModule {
  public:
    explicit AudioModule(AudioSettings settings = {});
    ~AudioModule() override;

    AudioDevice& Device() { return *_device; }
    // The null device when that is what plays (headless, tests), else nullptr.
    NullAudioDevice* NullDevice();
    ClipLibrary& Clips();

    // The listener's volume over every source: 0 silences everything, also what already
    // plays. Clamped to 0..1; a value that is not a number is refused with an error.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _device->MasterVolume(); }

    void OnFrameStart() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    AudioSettings _settings;
    std::unique_ptr<AudioDevice> _device;
    std::unique_ptr<ClipLibrary> _clips;
};

}  // namespace engine
