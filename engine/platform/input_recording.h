// A recording of a run: what the outside world fed it frame by frame (pointers, keys, the
// frame's seconds, the screen size, focus, pause and quit notices), and what the run needs to
// be the same game again (the build, the scene, the seed, the advert mode, the screen, the wall
// clock at the start and the preference store's entries at the start).
//
// The file is text, one line per frame (recording_writer.h writes it, recording_reader.h reads
// and checks it):
//
//   cranequay-recording 1              the format's version
//   version 0.3.0                      the build (see build_identity.h)
//   code 3f2a...
//   assets 91c0...
//   scene mission_01                   the scene the run started in
//   seed 1
//   ads watch                          the advert mode
//   headless 1                         how it was made (a replay may be either)
//   screen 1080 2340                   the screen size in pixels at the start
//   clock 1798286400000000000          the local wall clock at the start, system_clock ticks
//   prefs 2                            the store's entries at the start, then one line each:
//   pref int best%20score 3            type, key, value (keys and strings %-escaped)
//   pref string name Ann
//   frames
//   0.016666668                        a frame: its seconds, then its events, if any
//   0.016666668 pd:0:t:540:1170 pu:0:540:1170
//   end 2 5e2b0c4d8a1f7730             the frame count and a hash of the frame lines
//
// Events: pd:ID:t|m:X:Y (a touch or mouse pointer goes down), pm:ID:X:Y (moves), pu:ID:X:Y
// (goes up), kd:KEY / ku:KEY (a key, by its number in engine::Key), screen:W:H (the screen
// changed size), focus:0|1, pause:0|1, quit. Positions are pixels from the bottom-left;
// numbers are written so that they read back to the same float.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/platform/build_identity.h"
#include "engine/prefs/player_prefs.h"

namespace engine {

inline constexpr int kRecordingFormatVersion = 1;

struct RecordedEvent {
    enum class Kind : uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        ScreenSize,
        Focus,
        Pause,
        Quit
    };
    Kind kind = Kind::PointerDown;
    int id = 0;  // the pointer; the key's number; 1 or 0 for focus and pause
    PointerKind pointerKind = PointerKind::Touch;  // of a press
    glm::vec2 value{0};                            // the pointer's position or the screen's size
};

struct RecordedFrame {
    float deltaTime = 0;
    uint32_t firstEvent = 0;
    uint32_t eventCount = 0;
};

struct RecordingHeader {
    BuildIdentity build;
    std::string scene;
    uint64_t seed = 1;
    std::string ads;  // the advert mode's name
    bool headless = true;
    glm::vec2 screenSize{0};
    int64_t clockStart = 0;
    std::vector<PrefEntry> prefs;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    std::vector<RecordedEvent> events;

    std::span<const RecordedEvent> EventsOf(const RecordedFrame& frame) const {
        return std::span<const RecordedEvent>(events).subspan(frame.firstEvent, frame.eventCount);
    }
};

// The event as one token of a frame line, appended to OUT (no allocation once OUT has room).
void AppendEventToken(std::string& out, const RecordedEvent& event);
// Reads one token; false with what is wrong in WHAT.
bool ParseEventToken(std::string_view token, RecordedEvent* event, std::string* what);

// A float written so that it reads back to the same value, appended to OUT.
void AppendFloat(std::string& out, float value);
// A whole, finite float and nothing else.
bool ParseFloat(std::string_view text, float* value);

// Keys and string values in the header: bytes outside '!'..'~' and '%' become %XX.
std::string EscapeText(std::string_view text);
bool UnescapeText(std::string_view text, std::string* out);

}  // namespace engine
