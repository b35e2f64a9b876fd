// AudioClip: a sound held in memory as float samples, synthesised from a recipe or read
// from a WAV file. Clips are immutable once made and shared between the sources and the
// mixer through AudioClipPtr.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    int channels = 1;            // 1 (mono) or 2 (stereo, interleaved left, right)
    std::vector<float> samples;  // in [-1, 1]

    int FrameCount() const {
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    // Seconds.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
    // Largest absolute sample; 0 for a silent clip.
    float Peak() const;
    // Root mean square over all samples.
    float Rms() const;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
