// Device choice, lazy clip library (it needs the engine's assets folder) and the per-frame
// device update.
#include "engine/audio/audio_module.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/null_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Opens the device at construction but builds the clip library only on the first Clips call, at
// the device's sample rate. The engine's frame, pause and quit callbacks then drive that same
// device. The settings member must stay declared before the device, whose initialiser reads it.
AudioModule::AudioModule(AudioSettings settings)
    : _settings(std::move(settings)), _device(OpenAudioDevice(_settings.device)) {}

AudioModule::~AudioModule() = default;

NullAudioDevice* AudioModule::NullDevice() {
    return dynamic_cast<NullAudioDevice*>(_device.get());
}

ClipLibrary& AudioModule::Clips() {
    if (_clips == nullptr) {
        _clips = std::make_unique<ClipLibrary>(_device->SampleRate(), GetEngine().AssetsDir());
        if (!_settings.recipeFile.empty()) {
            std::vector<std::string> problems;
            // The library is already stored, so a failed recipe file is logged once and not
            // retried on later calls.
            if (!_clips->LoadRecipeFile(_settings.recipeFile, &problems))
                for (const std::string& problem : problems)
                    Debug::LogError("Audio: " + problem);
        }
    }
    return *_clips;
}

void AudioModule::SetMasterVolume(float volume) {
    // Tested before the clamp, which would let NaN through; infinities are refused too, while 5
    // becomes 1.
    if (!std::isfinite(volume)) {
        Debug::LogError("Audio: the master volume must be a number from 0 to 1; kept at " +
                        ToText(MasterVolume()));
        return;
    }
    _device->SetMasterVolume(std::clamp(volume, 0.0f, 1.0f));
}

void AudioModule::OnFrameStart() {
    // Unscaled time keeps sound independent of the game's time scale.
    _device->Update(GetEngine().time.unscaledDeltaTime);
}

void AudioModule::OnApplicationPause(bool paused) {
    _device->SetPaused(paused);
}

void AudioModule::OnApplicationQuit() {
    _device->StopAll();
}

}  // namespace engine
