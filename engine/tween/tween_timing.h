// The clock of one tween: delay, duration and loops turned into "which loop, how far along",
// independent of what the tween animates.
#pragma once

#include <utility>

namespace engine {

enum class LoopType {
    Restart,      // every loop runs start -> end again
    Yoyo,         // odd loops run backwards, end -> start
    Incremental,  // every loop continues from where the last one ended
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<LoopType> {
    static constexpr std::pair<LoopType, const char*> values[] = {
        {LoopType::Restart, "Restart"},
        {LoopType::Yoyo, "Yoyo"},
        {LoopType::Incremental, "Incremental"},
    };
};

// Loop count meaning "until killed".
inline constexpr int kInfiniteLoops = -1;

struct TweenTiming {
    float delay = 0;     // seconds before the first loop starts
    float duration = 1;  // seconds per loop; 0 finishes at once
    int loops = 1;       // number of loops, kInfiniteLoops for endless
    LoopType loopType = LoopType::Restart;
};

struct TweenProgress {
    bool started = false;   // the delay is over
    bool complete = false;  // every loop has run (never for endless loops)
    int loop = 0;           // current loop, 0-based; the last loop once complete
    float position = 0;     // linear progress in [0, 1] to apply, backwards legs already turned
};

// Where a tween stands `elapsed` seconds after it was created (the delay included).
TweenProgress EvaluateTiming(const TweenTiming& timing, float elapsed);

// Total seconds from creation to completion; a negative value for endless loops.
float TotalDuration(const TweenTiming& timing);

}  // namespace engine
