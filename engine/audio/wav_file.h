// Reads WAV files (RIFF/WAVE: PCM 8, 16, 24 or 32 bit, or 32-bit float; mono or stereo)
// into clips, and writes clips back as 16-bit PCM (for listening to synthesised sounds).
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// False with a reason naming the file and what to do (missing, not a WAV, an encoding we
// do not read, cut short).
bool LoadWav(const std::string& path, AudioClip* out, std::string* error);
bool SaveWav(const std::string& path, const AudioClip& clip, std::string* error);

}  // namespace engine
