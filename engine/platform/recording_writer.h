// Writes a recording file (the format is in input_recording.h): the header at Open, one line
// per frame, the end line at Finish. A frame's line is built in a buffer that keeps its room,
// so a steady run allocates nothing per frame beyond the file's own buffer.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/fnv_hash.h"
#include "engine/platform/input_recording.h"

namespace engine {

class RecordingWriter {
  public:
    RecordingWriter();
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates (or replaces) PATH and writes the header. False with a reason that says what
    // to do.
    bool Open(const std::string& path, const RecordingHeader& header, std::string* error);
    bool IsOpen() const { return _file != nullptr; }

    // The current frame's events, then its seconds, which end its line.
    void Add(const RecordedEvent& event);
    void EndFrame(float deltaTime);
    int FramesWritten() const { return _frames; }

    // Writes the end line and closes the file. False with a reason when anything could not
    // be written (then the file is not a whole recording and a replay refuses it).
    bool Finish(std::string* error);

  private:
    std::string _path;
    std::FILE* _file = nullptr;
    std::string _events;  // the current frame's tokens
    std::string _line;
    FnvHash _hash;
    int _frames = 0;
    int _failure = 0;  // the first errno of a failed write
};

}  // namespace engine
