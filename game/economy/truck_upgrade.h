// TruckUpgrade: a truck's own upgrades and looks. On the truck's first frame it reads the
// stored speed, steering and durability levels of its truck type and writes them into the
// vehicle controller (top speed, steering lock) and the truck's damage per hit; it dresses the
// body and the wheels in the equipped skin and wheel style (dirty on the welcome's first
// truck, golden when owned and selected or granted for one level). The upgrade screen raises
// the levels; the HUD's rewarded boosts double the top speed for the level being played.
//
// Stored keys (T is the truck type's name, "Truck1".."Truck5"): "UpgradeTruck->Speed->Level"
// + T, "UpgradeTruck->Steering->Level" + T, "UpgradeTruck->Durability->Level" + T (stat
// levels, indices into the stat arrays) and "TruckUpgrade+Unlock_" + T (1 once unlocked).
// A stored level outside its array, or one that is not a whole number, is clamped with one
// logged line and never crashes the truck.
//
// Nothing here runs per frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/render/material_ref.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/truck_type.h"
#include "game/truck/truck_script.h"

namespace game {

class TruckUpgrade : public engine::Behaviour {
  public:
    // The force of the hop an upgrade gives the truck, applied for one physics step (N).
    static constexpr float kJumpForce = 50000;

    TruckType truckType = TruckType::Truck1;
    bool unlocked = false;  // cached; see IsUnlocked
    int unlockAmount = 0;   // cash price of the truck
    int speedLvl = 0;
    std::vector<float> speeds;  // top speed (m/s) per speed level
    int steeringLvl = 0;
    std::vector<float> steeringAngles;  // steering lock (degrees) per steering level
    int durabilityLvl = 0;
    std::vector<float> durabilityPowers;  // damage per counted hit per durability level
    int skinLevel = 0;
    engine::Ref<engine::MeshRenderer> myRenderer;  // the body whose material is switched
    // The normal body, which takes the skin's texture; left empty, the body's own authored
    // material (so a truck's colour is authored once, on its body).
    engine::MaterialRef defaultMat;
    engine::MaterialRef goldMat;
    engine::MaterialRef dirtMat;               // optional: the welcome's dirty first truck
    std::vector<engine::TextureRef> textures;  // skin textures by skin index; null = plain
    int tyreLevel = 0;
    std::vector<engine::Ref<engine::Transform>> tyres;  // wheel holders: one child per style

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Looks (truck_upgrade_looks.cpp). Also the customisation screen's preview.
    void SetSkin(int index);
    void SetTyres(int index);

    bool IsUnlocked();
    void SetUnlocked();
    int GetUnlockAmount() const { return unlockAmount; }

    // Each raises its stat by one level (never past the array's last), stores it and puts
    // it on the truck at once.
    void UpgradeSpeed();
    void UpgradeSteering();
    void UpgradeDurability();
    // A small hop on the truck's body for the upgrade's feedback (a parked, kinematic body
    // does not move).
    void JumpOnUpgrade();
    // Twice the speed level's top speed, for the rest of this truck's life.
    void SetSpeed2X();
    // The golden body and wheels and double speed, for the level being played only.
    void EnableGoldenForLevel();

    bool GoldenForLevel() const { return _goldenForLevel; }
    TruckScript* GetTruckScript() const { return _truckScript.Get(); }

    static void Reflect(engine::Reflector<TruckUpgrade>& r);
    // Scene data checks: empty stat arrays (a level has nothing to index), negative speeds,
    // angles or damage, a negative price.
    static void Validate(const TruckUpgrade& upgrade, engine::FieldProblems& problems);
    // A wheel holder or the body renderer that names nothing.
    static void ValidateLinks(const TruckUpgrade& upgrade, engine::FieldProblems& problems);
    static void ValidateNames(const TruckUpgrade& upgrade, const engine::AssetNameCheck& names,
                              engine::FieldProblems& problems);

  private:
    // The three stats on the vehicle and the truck's damage per hit.
    void ApplyStats();
    void ReadStoredLevels();
    // The stored levels, read once: an operation on a truck that has not had its first frame
    // yet (a showcase truck kept switched off) starts from them, not from level 0.
    void EnsureLevelsRead();
    // STAT's stored level for this truck, clamped to 0..COUNT-1 (said when it had to be).
    int ReadLevel(const char* stat, int count) const;
    void StoreLevel(const char* stat, int level) const;
    int RaiseLevel(const char* stat, int& level, const std::vector<float>& values);
    void ApplyBodyMaterial(engine::MaterialRef& material, engine::TextureRef* skin);
    std::string Where() const;

    engine::Ref<TruckScript> _truckScript;
    bool _goldenForLevel = false;
    bool _speed2x = false;
    bool _levelsRead = false;
};

}  // namespace game
