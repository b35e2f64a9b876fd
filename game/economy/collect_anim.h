// CollectAnim: the cash fly-to-counter animation every reward outside a level goes through.
// A handful of cash icons burst out around a start point, scatter, then fly into the menu's
// cash counter; each arrival adds its share (amount / icons, whole) to the balance, and the
// last one sets the balance to the exact total expected at the start, so rounding never
// loses or adds cash and a second write never adds the amount twice. Then the caller's
// completion runs, once.
//
// One animation at a time: a new ShowAnim replaces the stored amount, total, completion and
// icon list. Switching the animator off destroys its icons and drops the completion.
//
// The icons fly on real time, not game time: a paused game (time scale 0) still finishes the
// grant it started, and a focus loss only holds the frames until the app is back, after
// which the flight ends where and as it would have. A kill mid-flight loses at most the
// shares not yet arrived; the stored balance never holds more than the expected total.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"

namespace game {

class CollectAnim : public engine::Behaviour {
  public:
    static constexpr float kFlightSeconds = 1;    // the leg into the counter
    static constexpr float kMaxStartWait = 0.2f;  // icons leave at random waits up to this

    static inline engine::Ref<CollectAnim> instance;

    engine::Ref<engine::Transform> endTarget;    // the cash counter's icon
    engine::Ref<engine::GameObject> itemPrefab;  // one cash icon, kept switched off
    int noOfItemsToGenerate = 1;
    float spawnRadius = 2;
    float moveRadius = 200;
    float timeToAnimate = 1;
    bool isCanvasCamera = false;  // burst around the animator instead of the start point
    std::vector<engine::Ref<engine::GameObject>> prefabsReference;
    engine::Ease easeForRadius = engine::Ease::OutQuad;
    engine::Ease easeForTarget = engine::Ease::InQuad;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Credits CASHAMOUNT to the balance with NOOFCASH icons flying from STARTINGPOSITION
    // (world), then calls AFTERCASHACTION. A count below 1 or a negative amount is refused
    // with a logged error; the balance and the completion are then left alone.
    void ShowAnim(glm::vec3 startingPosition, int cashAmount, int noOfCash,
                  std::function<void()> afterCashAction);

    // An animation is running: its completion has not run yet.
    bool IsAnimating() const { return _running; }
    int TotalAmount() const { return _totalAmount; }

    static void Reflect(engine::Reflector<CollectAnim>& r);

  private:
    void StartRoute(engine::GameObject& icon, float wait);
    void Arrive(engine::GameObject& icon, unsigned generation);
    void DestroyIcons();
    void Finish();

    int _totalAmount = 0;
    std::function<void()> _afterCashAction;
    int _generatedCash = 0;
    int _lastCash = 0;
    glm::vec3 startingPosition{0};
    unsigned _generation = 0;  // which animation an arriving icon belongs to
    bool _running = false;
};

}  // namespace game
