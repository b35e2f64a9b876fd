// AnalyticsManager: the game's one door to analytics. Level start, completion and failure
// go to the game analytics SDK as design events ("level_{n}_started", "level_{n}_complete",
// "level_{n}_fail"); completions of the milestone levels also go, once per installation, to
// the attribution SDK through AFHelper ("last_tracked_level" remembers the highest one sent).
// The other design and custom events only write a kit log line.
//
// All operations are static and need the run bound through Kite::Services. The component
// registers itself in Instance() when it wakes, if none is registered yet.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Game::Scripts::Analytics {

class AnalyticsManager : public engine::Behaviour {
  public:
    static constexpr std::string_view ClassName = "<color=#FF6900>Analytics</color>";
    static constexpr std::string_view LastTrackedLevelKey = "last_tracked_level";

    // LEVELNO counts from 1.
    static void TrackLevelStart(int levelNo);
    static void TrackLevelComplete(int levelNo);
    static void TrackLevelFail(int levelNo);
    static void TrackDesignEvent(std::string_view designEvent);
    static void TrackDesignEvent(std::string_view designEvent, float value);
    static void TrackCustomEvent(std::string_view eventName, std::string_view parameterName,
                                 float value);

    // The registered component (null when none woke in this run).
    static engine::Ref<AnalyticsManager> Instance();
    static const std::array<int, 9>& LevelsToTrack() { return _levelsToTrack; }

    void Awake() override;

    static void Reflect(engine::Reflector<AnalyticsManager>&) {}

  private:
    static constexpr std::array<int, 9> _levelsToTrack = {1, 3, 5, 7, 10, 15, 20, 25, 30};
};

}  // namespace Game::Scripts::Analytics
