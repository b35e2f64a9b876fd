// Level measurements of a clip, used by checks and tests.
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioClip::Peak() const {
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

float AudioClip::Rms() const {
    if (samples.empty())
        return 0;
    double sum = 0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace engine
