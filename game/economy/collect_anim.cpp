// The cash fly-to-counter animation: icons, their routes and the credit as they arrive.
#include "game/economy/collect_anim.h"

#include "engine/core/type_of.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"

namespace game {

// Pays a cash reward as a chain of tween callbacks. ShowAnim fixes the total to reach and creates
// the icons, StartRoute links the two legs of an icon's flight, Arrive credits a share, and the
// last arrival calls Finish. The callbacks run long after ShowAnim has returned, so each carries
// the generation it started under, and one whose generation has passed credits nothing.
CQ_REGISTER_COMPONENT(CollectAnim)

namespace {
// The constant is not read; initialising it is what registers the hook.
const bool kResetHooked = GameRun::AddResetHook([] { CollectAnim::instance = nullptr; });

// The balance now; with no progress store the problem has been logged and there is nothing
// to credit against.
int CurrentBalance() {
    game::GameData* data = GameDataManager::GameData();
    return data != nullptr ? data->GameCash() : 0;
}

// The z is fixed at 0 whatever the centre's is. Centre (10, 20), point (0.5, -0.5) and radius 200
// give (110, -80, 0).
glm::vec3 AroundOf(glm::vec3 centre, glm::vec2 unitPoint, float radius) {
    return {centre.x + unitPoint.x * radius, centre.y + unitPoint.y * radius, 0};
}
}  // namespace

void CollectAnim::Reflect(engine::Reflector<CollectAnim>& r) {
    r.Field("endTarget", &CollectAnim::endTarget)
        .Field("itemPrefab", &CollectAnim::itemPrefab)
        .Field("noOfItemsToGenerate", &CollectAnim::noOfItemsToGenerate)
        .Field("spawnRadius", &CollectAnim::spawnRadius)
        .Field("moveRadius", &CollectAnim::moveRadius)
        .Field("timeToAnimate", &CollectAnim::timeToAnimate)
        .Field("isCanvasCamera", &CollectAnim::isCanvasCamera)
        .Field("easeForRadius", &CollectAnim::easeForRadius)
        .Field("easeForTarget", &CollectAnim::easeForTarget);
}

void CollectAnim::Awake() {
    instance = this;
}

void CollectAnim::OnDestroy() {
    // Awake lets the latest animator take over, so an older one destroyed afterwards must not
    // clear its successor.
    if (instance == this)
        instance = nullptr;
}

void CollectAnim::OnDisable() {
    DestroyIcons();
    _afterCashAction = nullptr;
    _lastCash = 0;
    _running = false;
    // Tweens may still be pending; moving the generation on makes their callbacks return without
    // crediting.
    ++_generation;
}

void CollectAnim::DestroyIcons() {
    for (const engine::Ref<engine::GameObject>& icon : prefabsReference) {
        // Arrived icons stay in the list until it is cleared, so entries may already be gone or
        // marked destroyed.
        if (engine::GameObject* alive = icon.Get(); alive != nullptr && !alive->IsDestroyed())
            GetEngine().Destroy(alive);
    }
    prefabsReference.clear();
}

void CollectAnim::ShowAnim(glm::vec3 start, int cashAmount, int noOfCash,
                           std::function<void()> afterCashAction) {
    if (noOfCash < 1 || cashAmount < 0) {
        Debug::LogErrorFormat(
            "CollectAnim on '{0}': ShowAnim needs at least one icon and an amount of 0 or more "
            "(got {1} icons, amount {2}); nothing was credited.",
            gameObject->Path(), noOfCash, cashAmount);
        return;
    }
    // A grant still flying is settled before it is replaced, so cash already granted is
    // never lost to a second reward; its completion is dropped with it.
    if (_running)
        GameDataManager::SetCashDirectly(_totalAmount);
    DestroyIcons();
    ++_generation;

    _afterCashAction = std::move(afterCashAction);
    _generatedCash = cashAmount;
    startingPosition = start;
    noOfItemsToGenerate = noOfCash;
    // Read after the settling above, so the earlier grant is counted. With 50 in hand and 100
    // flying, the balance is first set to 150, and a new grant of 30 then aims for 180.
    _totalAmount = CurrentBalance() + cashAmount;
    _lastCash = 0;
    _running = true;

    if (!itemPrefab || !endTarget || !IsActiveAndEnabled()) {
        Debug::LogErrorFormat(
            "CollectAnim on '{0}': {1}; the cash is credited without the animation. Set "
            "itemPrefab and endTarget in the scene and keep the animator switched on.",
            gameObject->Path(),
            !itemPrefab ? "no itemPrefab (the cash icon template)"
                        : (!endTarget ? "no endTarget (the cash counter)" : "it is switched off"));
        Finish();
        return;
    }

    engine::Random& random = GetEngine().random;
    prefabsReference.reserve(static_cast<size_t>(noOfCash));
    for (int i = 0; i < noOfCash; ++i) {
        engine::GameObject* icon = GetEngine().Instantiate(*itemPrefab, transform);
        icon->SetActive(true);
        const glm::vec2 spawn = random.InsideUnitCircle();
        icon->transform->SetLocalPosition({spawn.x * spawnRadius, spawn.y * spawnRadius, 0});
        prefabsReference.emplace_back(icon);
        // The spawn point is local to the animator; this zero-length move then takes the icon to a
        // random spot around the start point in world space.
        engine::Tween::Move(icon->transform,
                            AroundOf(startingPosition, random.InsideUnitCircle(), moveRadius), 0)
            .SetUnscaled();
    }
    for (const engine::Ref<engine::GameObject>& icon : prefabsReference)
        StartRoute(*icon, random.Range(0.0f, kMaxStartWait));
}

void CollectAnim::StartRoute(engine::GameObject& icon, float wait) {
    const glm::vec3 centre = isCanvasCamera ? transform->Position() : startingPosition;
    const glm::vec3 burst = AroundOf(centre, GetEngine().random.InsideUnitCircle(), moveRadius);
    engine::Ref<engine::GameObject> iconRef(&icon);
    // Held by value, together with a reference instead of a raw pointer, so the callbacks can tell
    // that the icon has gone or the animation was replaced.
    const unsigned generation = _generation;
    engine::Tween::Move(icon.transform, burst, timeToAnimate)
        .SetEase(easeForRadius)
        .SetDelay(wait)
        .SetUnscaled()
        .OnComplete([this, iconRef, generation] {
            engine::GameObject* flying = iconRef.Get();
            if (flying == nullptr || generation != _generation || !endTarget)
                return;
            // The counter's position is read when this leg begins, so a counter that moved during
            // the burst is still the one aimed at.
            engine::Tween::Move(flying->transform, endTarget->Position(), kFlightSeconds)
                .SetEase(easeForTarget)
                .SetUnscaled()
                .OnComplete([this, iconRef, generation] {
                    if (engine::GameObject* arrived = iconRef.Get())
                        Arrive(*arrived, generation);
                });
        });
}

void CollectAnim::Arrive(engine::GameObject& icon, unsigned generation) {
    if (generation == _generation && _running) {
        // Whole division: 100 over 7 icons adds 14 each, 98 in all, and Finish supplies the last
        // 2. With fewer units than icons each share is 0 and the whole amount comes at the end.
        GameDataManager::UpdateCash(_generatedCash / noOfItemsToGenerate);
        ++_lastCash;
        if (_lastCash >= noOfItemsToGenerate)
            Finish();
    }
    GetEngine().Destroy(&icon);
}

void CollectAnim::Finish() {
    _lastCash = 0;
    _running = false;
    Debug::Log("Completed");
    // The exact total, written not added: whatever the shares' rounding, and never twice.
    GameDataManager::SetCashDirectly(_totalAmount);
    // Moved out and cleared before the call, with _running already false, so a completion may
    // start another ShowAnim without its new action being wiped or this grant being settled again.
    std::function<void()> done = std::move(_afterCashAction);
    _afterCashAction = nullptr;
    if (done)
        done();
}

}  // namespace game
