// The analytics facade's log lines, design events and the milestone rule.
#include "kit/analytics/analytics_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/type_of.h"
#include "kit/analytics/af_helper.h"
#include "kit/analytics/ga_helper.h"
#include "kit/data/prefs.h"
#include "kit/utils/custom_debug.h"
#include "kit/utils/kite_services.h"
#include "kit/utils/number_text.h"
#include "kit/utils/singleton_registry.h"

namespace Game::Scripts::Analytics {

using Kite::CustomDebug;

// The level calls write a kit log line and then send a design event through GAHelper, which starts
// the SDK when needed. Completion goes further: a listed milestone above the highest one recorded
// in Prefs is also sent through AFHelper, then recorded. The design and custom event calls stop at
// the log line. None of these calls needs a registered component; Awake and Instance meet only in
// the SingletonRegistry slot for this type.
void AnalyticsManager::TrackLevelStart(int levelNo) {
    CustomDebug::Log(engine::Format("{0}->Start->LevelStarted{1}", ClassName, levelNo));
    GAHelper::SendDesignEvent(engine::Format("level_{0}_started", levelNo));
}

// The game analytics event goes out on every completion, replays included; the milestone test
// gates only the attribution part.
void AnalyticsManager::TrackLevelComplete(int levelNo) {
    CustomDebug::Log(engine::Format("{0}->Complete->LevelCompleted{1}", ClassName, levelNo));
    GAHelper::SendDesignEvent(engine::Format("level_{0}_complete", levelNo));

    // Milestones reach attribution once per installation, and never after a higher one.
    bool milestone =
        std::find(_levelsToTrack.begin(), _levelsToTrack.end(), levelNo) != _levelsToTrack.end();
    // With 5 stored, completing 3 or 5 stops here, 7 goes on, and 8 stops because it is not in the
    // list. With nothing stored the default 0 is below every listed level, so the first milestone
    // passes.
    if (!milestone || Data::Prefs::GetInt(LastTrackedLevelKey, 0) >= levelNo)
        return;
    engine::Ref<AFHelper> helper = AFHelper::Instance();
    if (!helper) {
        // Left unrecorded, so the milestone is reported once a helper is there.
        CustomDebug::LogError(engine::Format(
            "{0}->Complete: no AFHelper in the scenes; milestone level {1} not reported", ClassName,
            levelNo));
        return;
    }
    helper->SendDesignEvent(engine::Format("level_{0}_complete", levelNo));
    // Recorded only after the send, so the early return above leaves the stored level as it was.
    // The test above lets only larger numbers reach this write, so the value never goes down.
    Data::Prefs::SetInt(LastTrackedLevelKey, levelNo);
}

void AnalyticsManager::TrackLevelFail(int levelNo) {
    CustomDebug::Log(engine::Format("{0}->Fail->LevelFailed{1}", ClassName, levelNo));
    GAHelper::SendDesignEvent(engine::Format("level_{0}_fail", levelNo));
}

void AnalyticsManager::TrackDesignEvent(std::string_view designEvent) {
    std::string line(ClassName);
    line.append("->Design: ").append(designEvent);
    CustomDebug::Log(line);
}

void AnalyticsManager::TrackDesignEvent(std::string_view designEvent, float value) {
    CustomDebug::Log(
        engine::Format("{0}->Design: {1}={2}", ClassName, designEvent, Kite::FloatText(value)));
}

void AnalyticsManager::TrackCustomEvent(std::string_view eventName, std::string_view parameterName,
                                        float value) {
    CustomDebug::Log(engine::Format("{0}->Custom: {1}({2}={3})", ClassName, eventName,
                                    parameterName, Kite::FloatText(value)));
}

// Gives null both when no engine is bound and when no component has registered, so callers must
// test the result.
engine::Ref<AnalyticsManager> AnalyticsManager::Instance() {
    engine::Engine* engine = Kite::Services::Engine("AnalyticsManager.Instance");
    if (engine == nullptr)
        return nullptr;
    // The static_cast relies on Awake filling this type's slot with an AnalyticsManager.
    auto& slot = engine->GetOrAddModule<Kite::SingletonRegistry>().SlotOf(typeid(AnalyticsManager));
    return engine::Ref<AnalyticsManager>(static_cast<AnalyticsManager*>(slot.instance.Get()));
}

void AnalyticsManager::Awake() {
    // Get-or-add means the registry need not exist before the first component wakes.
    auto& slot =
        GetEngine().GetOrAddModule<Kite::SingletonRegistry>().SlotOf(typeid(AnalyticsManager));
    if (!slot.instance)
        slot.instance = this;  // later ones neither replace it nor go away
}

}  // namespace Game::Scripts::Analytics

CQ_REGISTER_COMPONENT(Game::Scripts::Analytics::AnalyticsManager)
