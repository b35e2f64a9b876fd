// Reads a recording file whole and checks it before anything runs: a file that is not a
// recording, of another format version, damaged or cut short (even mid-frame) is refused with
// a message naming the file and what is wrong. Whether it fits this build is the caller's
// check (its header's BuildIdentity against CurrentBuildIdentity).
#pragma once

#include <optional>
#include <string>

#include "engine/platform/input_recording.h"

namespace engine {

std::optional<Recording> ReadRecording(const std::string& path, std::string* error);

}  // namespace engine
