// PickableObject: the cargo item of a classic level. The crane lifts it onto the truck; there
// its body (myObject) carries the anchor groups of both truck sides, the player ties the
// truck's rope ends onto the anchors of one side at a time, and for the drive the body rides
// on its own physics, held by the ropes.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class PickableModel;

class PickableObject : public engine::Behaviour {
  public:
    // A blast pushes the body up with 500 N and spins it with up to 500 N m about each axis
    // for one physics step (0.02 s) as if it weighed 1 kg: a speed change of 10 m/s up and up
    // to 10 rad/s of spin, whatever the body's own mass, so a heavy load is thrown off too.
    static constexpr float kBlastLift = 500;
    static constexpr float kBlastStep = 0.02f;  // s
    static constexpr float kBlastTearResistance = 50;
    static constexpr float kSettleTime = 1;  // s the body settles on the bed before it freezes
    static constexpr int kIgnoreRaycastLayer = 2;  // the model leaves the hook's ray on the truck
    static constexpr int kCargoLayer = 8;  // the body's colliders while waiting for the crane

    engine::Ref<PickableModel> myModel;
    engine::Ref<engine::GameObject> myHook;
    engine::Ref<engine::Transform> hookTarget;
    engine::Ref<engine::GameObject> myObject;
    engine::Ref<engine::GameObject> currentRopePlacer;
    engine::Ref<engine::GameObject> ropeHooksPlacerLeft;
    engine::Ref<engine::GameObject> ropeHooksPlacerRight;
    engine::Ref<engine::GameObject> holdingRopes;
    engine::Ref<engine::GameObject> magnetHolder;
    engine::Ref<engine::GameObject> pickMeText;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    int _side = 0;
    engine::Ref<engine::Collider> modelCollider;
    engine::Ref<engine::Collider> pickableMeshCollider;
    engine::Ref<engine::Collider> baseCollider;
    engine::Ref<engine::Collider> extraCollider;
    engine::Ref<engine::Rigidbody> _rigidbody;  // authored when the cargo starts on the truck
    float bodyMass = 300;  // kg of the body added on the truck: what the ropes and blasts move

    // The crane is about to lift it: lifting ropes and magnet shown, the label hidden.
    void ReadyPickable();
    // The hook has it: the body and its colliders on the cargo layer move to layer 0, which
    // the hook's ray ignores.
    void Picked();
    // The cargo rides in the level truck's cargo holder.
    void MakeMeTruckChild();
    // Set down on the truck: the body takes the anchors, gets its own rigid body and rope link
    // and freezes after settling.
    void PlacedOnTruck();
    // The level starts with the cargo already on the truck.
    void StartRopeModuleDirect();

    // Selects the other side's anchor group (the left one first) and shows its circles.
    void ChangeObjectHooksSide();
    // Hides the circles of both anchor groups.
    void DisableCircles();
    // The loading collider off, the driving ones on, the body dynamic.
    void SetForDrive();
    // The truck blew up: the body is thrown off and every rope tears easily.
    void InteractWithBlast();
    void EnableOutline(bool value);

    static void Reflect(engine::Reflector<PickableObject>& r);
    static void Validate(const PickableObject& cargo, engine::FieldProblems& problems);
    // Scene data: the body, model, lifting points, label, both colliders and both anchor
    // groups must be named, and each group must hold an anchor.
    static void ValidateLinks(const PickableObject& cargo, engine::FieldProblems& problems);

  private:
    void PlacedOnTruckDelay();
};

// Every anchor among the active descendants of GROUP gets EnableCircle(VALUE).
void EnableCircles(engine::GameObject* group, bool value);

}  // namespace game
