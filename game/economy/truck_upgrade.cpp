// The truck's stored stat levels, its unlock flag and the boosts of a level.
#include "game/economy/truck_upgrade.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/asset_name_check.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"
#include "game/economy/inventory_controller.h"
#include "game/economy/stored_int.h"
#include "game/truck/ai_truck.h"
#include "game/truck/truck_script.h"

namespace game {
namespace {

// These names are spliced into the stored keys, so a changed spelling would leave a player's saved
// levels under the old key and the truck would start again at level 0.
constexpr const char* kSpeed = "Speed";
constexpr const char* kSteering = "Steering";
constexpr const char* kDurability = "Durability";

// The enumerator's name ends the key: kSpeed for Truck2 gives "UpgradeTruck->Speed->LevelTruck2".
// Renaming a truck type therefore loses its saved levels.
std::string LevelKey(const char* stat, TruckType type) {
    return std::string("UpgradeTruck->") + stat + "->Level" + engine::EnumName(type);
}

std::string UnlockKey(TruckType type) {
    return std::string("TruckUpgrade+Unlock_") + engine::EnumName(type);
}

// The value at LEVEL, which the callers keep inside the list.
float At(const std::vector<float>& values, int level) {
    // The index is not checked, and one outside the vector is undefined behaviour. ApplyStats
    // skips an empty list and clamps the level before it comes here.
    return values[static_cast<size_t>(level)];
}

// FIELD names the list in the report and WHAT says what its numbers mean, so one check serves all
// three stats.
void CheckStat(const std::vector<float>& values, const char* field, const char* what,
               engine::FieldProblems& problems) {
    if (values.empty()) {
        problems.Add(field, std::string("is empty; give the ") + what +
                                " of every level, level 0 first (at least one)");
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // Negating >= catches NaN as well, since every comparison with NaN is false; a plain "< 0"
        // would let it pass. Zero is accepted.
        if (!(values[i] >= 0))
            problems.Add(field + ("[" + std::to_string(i) + "]"),
                         engine::Format("{0} is not a {1}; give 0 or more", values[i], what));
    }
}

}  // namespace

void TruckUpgrade::Awake() {
    _truckScript = gameObject->GetComponent<TruckScript>();
}

void TruckUpgrade::OnEnable() {
    // Looked up again at each switch-on, so a TruckScript put on the truck while it was off is
    // found. The result may be null, which ApplyStats allows for.
    _truckScript = gameObject->GetComponent<TruckScript>();
}

void TruckUpgrade::Start() {
    if (GameRun::Current() == nullptr) {
        // An engine run without the game (the engine's own vehicle scenes): nothing is
        // stored, so the truck drives on the levels and looks it was authored with.
        Debug::LogWarning(Where() +
                          ": the run has no game store; the truck keeps its "
                          "authored levels and looks");
        ApplyStats();
        return;
    }
    // The levels must be in place before ApplyStats below. If an upgrade already read them before
    // this first frame, nothing is read twice and the raised levels stand.
    EnsureLevelsRead();
    skinLevel = InventoryController::GetEquippedItem(InventoryController::SkinPlayerPref());
    tyreLevel = InventoryController::GetEquippedItem(InventoryController::WheelPlayerPref());
    // This is logged without returning, because the skin and tyres do not need the TruckScript and
    // ApplyStats returns by itself when there is none.
    if (_truckScript.Get() == nullptr)
        Debug::LogError(Where() +
                        ": there is no TruckScript on the truck; the stats have "
                        "nothing to go on. Put the TruckUpgrade on the truck's root");
    SetSkin(skinLevel);
    SetTyres(tyreLevel);
    ApplyStats();
}

std::string TruckUpgrade::Where() const {
    return "TruckUpgrade on '" + gameObject->Path() + "'";
}

void TruckUpgrade::EnsureLevelsRead() {
    // Without a run the flag stays false, so a later call made once a run exists still reads the
    // store.
    if (_levelsRead || GameRun::Current() == nullptr)
        return;
    _levelsRead = true;
    ReadStoredLevels();
}

void TruckUpgrade::ReadStoredLevels() {
    // Each level is limited by the length of its own list, so the three stats may have different
    // numbers of levels.
    speedLvl = ReadLevel(kSpeed, static_cast<int>(speeds.size()));
    steeringLvl = ReadLevel(kSteering, static_cast<int>(steeringAngles.size()));
    durabilityLvl = ReadLevel(kDurability, static_cast<int>(durabilityPowers.size()));
}

int TruckUpgrade::ReadLevel(const char* stat, int count) const {
    const engine::PlayerPrefs* prefs = GameRun::Prefs("TruckUpgrade");
    if (prefs == nullptr)
        return 0;
    const std::string key = LevelKey(stat, truckType);
    const std::optional<int> stored = ReadStoredInt(*prefs, key, 0);
    // Only an entry of another type ends up here. An absent key comes back as the default 0 and
    // passes without a log line, as on a new player's truck.
    if (!stored) {
        Debug::LogError(Where() + ": \"" + key +
                        "\" holds a value that is not a whole number; the truck drives at level "
                        "0 until the next upgrade stores a level");
        return 0;
    }
    // An empty list would give -1 here, and std::clamp is undefined when its upper bound lies
    // below its lower one; max keeps the range at 0..0.
    const int last = std::max(count - 1, 0);
    // With five levels, a stored 7 becomes 4 and a stored -2 becomes 0. The store itself is left
    // as it is until StoreLevel next writes this stat.
    const int level = std::clamp(*stored, 0, last);
    if (level != *stored)
        Debug::LogError(
            engine::Format("{0}: \"{1}\" holds level {2}, outside 0..{3}; the truck "
                           "drives at level {4}",
                           Where(), key, *stored, last, level));
    return level;
}

void TruckUpgrade::StoreLevel(const char* stat, int level) const {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("TruckUpgrade"))
        prefs->SetInt(LevelKey(stat, truckType), level);
}

// LEVEL refers to the stat's own field, so the raise is already visible to ApplyStats when it runs
// at the end.
int TruckUpgrade::RaiseLevel(const char* stat, int& level, const std::vector<float>& values) {
    // This has to precede the raise. On a truck that has not started, with 3 stored and 0
    // authored, raising first would store 1 instead of 4.
    EnsureLevelsRead();
    if (values.empty()) {
        Debug::LogError(Where() + ": no " + stat + " levels are set; the upgrade changes nothing");
        return level;
    }
    // With five values, level 3 becomes 4, and level 4 becomes 5 and is clamped back to 4. At the
    // top the same level is simply stored and applied again.
    level = std::clamp(level + 1, 0, static_cast<int>(values.size()) - 1);
    StoreLevel(stat, level);
    ApplyStats();
    return level;
}

void TruckUpgrade::ApplyStats() {
    TruckScript* truck = _truckScript.Get();
    // The race opponent tunes its own top speed; the player's upgrades are not its.
    if (truck == nullptr || gameObject->GetComponent<AITruck>() != nullptr)
        return;
    // Levels set from outside (the upgrade screen, a test) are kept inside the arrays here.
    if (!speeds.empty()) {
        // The clamped level is written back to the public field, so later readers see the level
        // really in use. An empty list leaves the truck's own value alone.
        speedLvl = std::clamp(speedLvl, 0, static_cast<int>(speeds.size()) - 1);
        // The boost multiplies the value from the list, not the truck's current speed, so repeated
        // calls do not compound: 20 m/s gives 40 each time.
        truck->SetMaxSpeed(At(speeds, speedLvl) * (_speed2x ? 2.0f : 1.0f));
    }
    if (!steeringAngles.empty()) {
        steeringLvl = std::clamp(steeringLvl, 0, static_cast<int>(steeringAngles.size()) - 1);
        truck->SetMaxSteeringAngle(At(steeringAngles, steeringLvl));
    }
    if (!durabilityPowers.empty()) {
        durabilityLvl = std::clamp(durabilityLvl, 0, static_cast<int>(durabilityPowers.size()) - 1);
        truck->SetDamageImpact(At(durabilityPowers, durabilityLvl));
    }
}

bool TruckUpgrade::IsUnlocked() {
    // A true value is kept without asking the store again, while a false one is looked up on every
    // call, so an unlock stored through another object is noticed.
    if (unlocked)
        return true;
    const engine::PlayerPrefs* prefs = GameRun::Prefs("TruckUpgrade.IsUnlocked");
    unlocked = prefs != nullptr && prefs->GetInt(UnlockKey(truckType), 0) == 1;
    return unlocked;
}

void TruckUpgrade::SetUnlocked() {
    // The field is set even when there is no store, so the unlock then lasts as long as this
    // object. No cash is taken here.
    unlocked = true;
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("TruckUpgrade.SetUnlocked"))
        prefs->SetInt(UnlockKey(truckType), 1);
}

void TruckUpgrade::UpgradeSpeed() {
    RaiseLevel(kSpeed, speedLvl, speeds);
}

void TruckUpgrade::UpgradeSteering() {
    RaiseLevel(kSteering, steeringLvl, steeringAngles);
}

void TruckUpgrade::UpgradeDurability() {
    RaiseLevel(kDurability, durabilityLvl, durabilityPowers);
}

void TruckUpgrade::JumpOnUpgrade() {
    engine::Rigidbody* body = gameObject->GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        Debug::LogError(Where() + ": the truck has no Rigidbody to hop");
        return;
    }
    // A body at rest may be asleep, so it is woken before the push. As an example, 50000 N on 2000
    // kg over a 0.02 s step adds 0.5 m/s upwards.
    body->WakeUp();
    // A force is applied over one physics step; kinematic bodies ignore it.
    body->AddForce(glm::vec3(0, kJumpForce, 0), engine::ForceMode::Force);
}

void TruckUpgrade::SetSpeed2X() {
    // The flag is set before ApplyStats, which reads it, and stays set, so a later speed upgrade
    // is doubled too.
    _speed2x = true;
    ApplyStats();
}

void TruckUpgrade::EnableGoldenForLevel() {
    // The flag must come first, because SetSkin and SetTyres read it to choose the golden look.
    // Their index 0 is then only the fallback when a golden material or wheel is lacking. Nothing
    // is written to the inventory, so the equipped items stay equipped.
    _goldenForLevel = true;
    SetSkin(0);
    SetTyres(0);
    SetSpeed2X();
}

void TruckUpgrade::Reflect(engine::Reflector<TruckUpgrade>& r) {
    // _speed2x and _levelsRead are not listed, as they are working state and not authored data.
    r.Field("truckType", &TruckUpgrade::truckType)
        .Field("unlocked", &TruckUpgrade::unlocked)
        .Field("unlockAmount", &TruckUpgrade::unlockAmount)
        .Field("speedLvl", &TruckUpgrade::speedLvl)
        .Field("speeds", &TruckUpgrade::speeds)
        .Field("steeringLvl", &TruckUpgrade::steeringLvl)
        .Field("steeringAngles", &TruckUpgrade::steeringAngles)
        .Field("durabilityLvl", &TruckUpgrade::durabilityLvl)
        .Field("durabilityPowers", &TruckUpgrade::durabilityPowers)
        .Field("skinLevel", &TruckUpgrade::skinLevel)
        .Field("myRenderer", &TruckUpgrade::myRenderer)
        .Field("defaultMat", &TruckUpgrade::defaultMat)
        .Field("goldMat", &TruckUpgrade::goldMat)
        .Field("dirtMat", &TruckUpgrade::dirtMat)
        .Field("textures", &TruckUpgrade::textures)
        .Field("tyreLevel", &TruckUpgrade::tyreLevel)
        .Field("tyres", &TruckUpgrade::tyres)
        .Field("_truckScript", &TruckUpgrade::_truckScript)
        .Field("_goldenForLevel", &TruckUpgrade::_goldenForLevel)
        .Method("SetSkin", &TruckUpgrade::SetSkin)
        .Method("SetTyres", &TruckUpgrade::SetTyres)
        .Method("SetUnlocked", &TruckUpgrade::SetUnlocked)
        .Method("UpgradeSpeed", &TruckUpgrade::UpgradeSpeed)
        .Method("UpgradeSteering", &TruckUpgrade::UpgradeSteering)
        .Method("UpgradeDurability", &TruckUpgrade::UpgradeDurability)
        .Method("JumpOnUpgrade", &TruckUpgrade::JumpOnUpgrade)
        .Method("SetSpeed2X", &TruckUpgrade::SetSpeed2X)
        .Method("EnableGoldenForLevel", &TruckUpgrade::EnableGoldenForLevel)
        .Check(&TruckUpgrade::Validate)
        .CheckLinks(&TruckUpgrade::ValidateLinks)
        .CheckNames(&TruckUpgrade::ValidateNames);
}

void TruckUpgrade::Validate(const TruckUpgrade& upgrade, engine::FieldProblems& problems) {
    CheckStat(upgrade.speeds, "speeds", "top speed (m/s)", problems);
    CheckStat(upgrade.steeringAngles, "steeringAngles", "steering lock (degrees)", problems);
    CheckStat(upgrade.durabilityPowers, "durabilityPowers", "damage per hit", problems);
    if (upgrade.unlockAmount < 0)
        problems.Add("unlockAmount", engine::Format("price {0} is negative; give 0 or more cash",
                                                    upgrade.unlockAmount));
}

void TruckUpgrade::ValidateLinks(const TruckUpgrade& upgrade, engine::FieldProblems& problems) {
    if (!upgrade.myRenderer)
        problems.Add("myRenderer", "names no renderer; point it at the truck's body (cab)");
    for (size_t i = 0; i < upgrade.tyres.size(); ++i) {
        // SetTyres passes over an empty entry without a word, so this check is where a missing
        // wheel holder gets reported.
        if (!upgrade.tyres[i])
            problems.Add("tyres[" + std::to_string(i) + "]",
                         "names no object; point it at a wheel's style holder or remove the entry");
    }
}

void TruckUpgrade::ValidateNames(const TruckUpgrade& upgrade, const engine::AssetNameCheck& names,
                                 engine::FieldProblems& problems) {
    for (size_t i = 0; i < upgrade.textures.size(); ++i)
        problems.AddIfAny("textures[" + std::to_string(i) + "]",
                          names.TextureFile(upgrade.textures[i].path));
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::TruckUpgrade)
