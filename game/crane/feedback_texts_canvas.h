// FeedbackTextsCanvas: the praise, warning and overload pop-ups of a level. Each list holds
// hidden message objects; a showing picks one at random (the run's random source), shows it
// with a bounce (scale to 1.3 and back, twice a second), gives the praise or warning haptic
// and hides it again after the caller's delay. Callers reach it through `instance` and skip
// the step when a scene has no canvas.
//
// A message picked again while still showing restarts its bounce, and only the latest showing
// hides it: the end of an earlier one leaves it up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace game {

class FeedbackTextsCanvas : public engine::Behaviour {
  public:
    static constexpr float kPopScale = 1.3f;
    static constexpr float kPopDuration = 1;  // seconds up, then as long back
    static constexpr int kPopLoops = 2;

    static inline engine::Ref<FeedbackTextsCanvas> instance;

    std::vector<engine::Ref<engine::GameObject>> goodPopUpMsgs;
    std::vector<engine::Ref<engine::GameObject>> badPopUpMsgs;
    std::vector<engine::Ref<engine::GameObject>> overloadedMsgs;

    void Awake() override;
    void OnDestroy() override;

    // Shows one praise (GOODONE) or warning message for DELAY seconds, on this canvas's
    // routines. An empty list shows nothing and says so once.
    engine::RoutineHandle ShowPopUpMsg(bool goodOne, float delay);
    engine::RoutineHandle ShowPopUps(bool goodOne, float delay) {
        return ShowPopUpMsg(goodOne, delay);
    }
    // The same with an overload message and no haptic.
    engine::RoutineHandle ShowPopHeavyWeightDelay(float delay);
    engine::RoutineHandle ShowPopHeavyWeight(float delay) { return ShowPopHeavyWeightDelay(delay); }

    static void Reflect(engine::Reflector<FeedbackTextsCanvas>& r);
    static void Validate(const FeedbackTextsCanvas& canvas, engine::FieldProblems& problems);
    static void ValidateLinks(const FeedbackTextsCanvas& canvas, engine::FieldProblems& problems);

  private:
    enum class List : uint8_t { Good, Bad, Overloaded };
    static constexpr int kListCount = 3;

    struct Showings {
        std::vector<uint32_t> latest;  // per message: the number of its latest showing
        bool reportedEmpty = false;
    };

    const std::vector<engine::Ref<engine::GameObject>>& Messages(List list) const;
    engine::RoutineHandle Show(List list, float delay);
    engine::Routine PopUp(engine::Ref<engine::GameObject> message, List list, size_t index,
                          uint32_t showing, float delay);

    Showings _showings[kListCount];
    uint32_t _showingCount = 0;
};

}  // namespace game
