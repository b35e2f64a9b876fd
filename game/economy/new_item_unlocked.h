// NewItemUnlocked: the next-truck progress panel. Every completed classic mission fills its
// bar by one step toward the next truck; a full bar unlocks that truck in the garage
// ("UnlockedTrucks" raised, the truck selected), plays a celebration and, once the reward has
// been credited, shows the new-truck pop-up until the player claims it.
//
// Two forms: the animated one of the level-complete screen (`progress` on), which the screen
// drives through Init / MoveBar / ShowUnlockItemPanel, and a display-only one (the garage's)
// that shows the stored state whenever it is switched on and never writes anything.
//
// The stored progress ("lastVal", "currentUnlocked") comes from outside: a value that is not
// a number, negative or beyond the trucks there are is logged and read clamped, so a bad
// store never divides by zero or strands the bar. One mission is one step: MoveBar counts
// once per Init, and the step is stored when the fill starts, so closing the screen or
// killing the app mid-fill never loses it.
//
// Nothing here runs per frame; its tweens run on real time like the rest of the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class NewItemUnlocked : public engine::Behaviour {
  public:
    static constexpr const char* kLastValueKey = "lastVal";
    static constexpr const char* kCurrentUnlockedKey = "currentUnlocked";
    static constexpr float kPunch = 0.2f, kPunchSeconds = 0.25f;
    static constexpr float kRevealScale = 3, kRevealSeconds = 0.25f;

    bool progress = true;
    // Entry k (k >= 1): completed missions that unlock truck k after truck k - 1.
    std::vector<int> unlockNextItemOnLevel;
    engine::Ref<engine::GameObject> newObjectUnlockedPanel;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::GameObject> _questionMark;
    engine::Ref<engine::GameObject> _newUnlockMark;
    engine::Ref<engine::GameObject> _rays;
    engine::Ref<engine::GameObject> _maxText;
    float _fillDuration = 0.5f;
    float _fillDelay = 0.25f;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Image> currentItemImage;
    engine::Ref<engine::Image> newItemImage;
    engine::Ref<engine::Image> newItemImageOnComplete;
    std::function<void()> _onClaimAction;
    std::function<void()> _barProgressAction;
    static inline bool _isNewItemUnlocked = false;
    glm::vec4 _lockColor{0.1f, 0.12f, 0.18f, 1};
    glm::vec4 _halfLockColor{1, 1, 1, 0.5f};

    // The stored progress: completed missions toward the next truck, and the index of the
    // newest truck unlocked by progress. Reading logs and refuses what is not a number or
    // is negative (0 is read); the upper limits depend on the data and are applied where it
    // is known. Writing stores at once.
    static float LastValue();
    static void SetLastValue(float value);
    static int CurrentUnlocked();
    static void SetCurrentUnlocked(int value);
    static bool IsNewItemUnlocked() { return _isNewItemUnlocked; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Prepares the animated panel for one level completion with the truck icon names in
    // unlock order; BARPROGRESS runs once when the bar (and any unlock celebration) is
    // done. True when every truck is already unlocked: no bar sequence follows then.
    bool Init(const std::vector<std::string>& allIcons, std::function<void()> barProgress);
    // Runs the bar fill for one completed mission, then the remembered BARPROGRESS.
    void MoveBar();
    // After the reward is credited: shows the new-truck pop-up and calls CLAIMCOMPLETE when
    // it is claimed, or calls CLAIMCOMPLETE at once when no truck was unlocked.
    void ShowUnlockItemPanel(std::function<void()> claimComplete);
    // The pop-up's claim button: the claim action first, then the pop-up hides.
    void Claim();

    static void Validate(const NewItemUnlocked& panel, engine::FieldProblems& problems);
    static void Reflect(engine::Reflector<NewItemUnlocked>& r);

  private:
    // Where the stored progress stands against this panel's data.
    struct Standing {
        bool usable = false;       // the data can say where the bar is
        bool allUnlocked = false;  // every truck is unlocked
        int current = 0;           // index of the newest unlocked truck
        int needed = 1;            // missions that unlock the next truck
        float done = 0;            // missions counted toward it, 0..needed - 1
    };
    Standing ReadStanding(int truckCount) const;
    void ShowAllUnlocked(const std::vector<std::string>& icons);
    void ShowNextTruck(const std::vector<std::string>& icons, const Standing& standing);
    void ShowDisplayState();
    // Stores the unlock of TRUCK with the garage's count as one step; false when the store
    // refused it (nothing changed then).
    bool StoreUnlock(int truck);
    void Celebrate();
    void EndSequence();
    void SetFill(float value);

    std::vector<std::string> _icons;  // the icons of the last Init
    bool _stepPending = false;        // Init prepared a step that MoveBar has not counted
    bool _prepared = false;           // Init has set up this opening
    bool _claimBound = false;
};

}  // namespace game
