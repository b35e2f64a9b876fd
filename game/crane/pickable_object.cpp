// The cargo item's side changes, drive set-up and blast.
#include "game/crane/pickable_object.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/type_of.h"
#include "engine/rope/rope_body_link.h"
#include "engine/rope/verlet_rope.h"
#include "game/crane/hook.h"
#include "game/crane/level_pieces.h"
#include "game/crane/pickable_model.h"
#include "game/truck/truck_script.h"

namespace game {

// Takes the cargo from pick-up to drive. ReadyPickable and Picked serve the lift, MakeMeTruckChild
// hangs the cargo under the truck's holder, and PlacedOnTruck separates the body from this object,
// gives it physics and schedules its freeze. SetForDrive later frees the body, and
// InteractWithBlast throws it off. MakeMeTruckChild has to run before PlacedOnTruck, which hands
// the body to whatever parent this object has by then. The steps share myObject, the body, and
// _rigidbody, which PlacedOnTruck sets and the later steps skip when it is null.
void EnableCircles(engine::GameObject* group, bool value) {
    if (group == nullptr)
        return;
    for (Hook* hook : group->GetComponentsInChildren<Hook>())
        hook->EnableCircle(value);
}

void PickableObject::DisableCircles() {
    EnableCircles(ropeHooksPlacerLeft.Get(), false);
    EnableCircles(ropeHooksPlacerRight.Get(), false);
}

// Each call swaps sides: with _side at 0 it selects the left group and stores 1, and the next call
// selects the right group and stores 0. All circles go off first, so only the new side's free
// anchors end up showing theirs.
void PickableObject::ChangeObjectHooksSide() {
    DisableCircles();
    if (_side != 0) {
        currentRopePlacer = ropeHooksPlacerRight;
        _side = 0;
    } else {
        currentRopePlacer = ropeHooksPlacerLeft;
        _side = 1;
    }
    // Both groups are switched on, not just the current one. This comes before the circles are
    // enabled, since Hook::PlaceCircle passes over a circle that is not active in the hierarchy.
    for (engine::GameObject* group : {ropeHooksPlacerLeft.Get(), ropeHooksPlacerRight.Get()}) {
        if (group != nullptr)
            group->SetActive(true);
    }
    EnableCircles(currentRopePlacer.Get(), true);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* shown = object.Get())
        shown->SetActive(value);
}

// Layers are each object's own: the collider objects under the body that wait for the
// crane's ray (on the cargo layer) follow the body when it leaves that layer.
void MoveCargoLayer(engine::GameObject& object, int to) {
    // An object on some other layer keeps it, but the walk still goes on to its children, so a
    // cargo-layer collider further down is found too.
    if (object.Layer() == PickableObject::kCargoLayer)
        object.SetLayer(to);
    for (const auto& child : object.Children())
        MoveCargoLayer(*child, to);
}

}  // namespace

void PickableObject::ReadyPickable() {
    Show(holdingRopes, true);
    Show(magnetHolder, true);
    Show(pickMeText, false);
}

void PickableObject::Picked() {
    if (engine::GameObject* body = myObject.Get()) {
        MoveCargoLayer(*body, 0);
        // The walk above changes cargo-layer objects only; the body itself goes to layer 0
        // whatever layer it had.
        body->SetLayer(0);
    }
    EnableOutline(false);
    Show(pickMeText, false);
}

void PickableObject::MakeMeTruckChild() {
    // Without a truck, or without its holder, the cargo keeps its present parent.
    if (TruckScript* truck = LevelTruck(GetEngine())) {
        if (engine::Transform* holder = truck->objectHolder.Get())
            transform->SetParent(holder, true);
    }
    EnableOutline(false);
}

// Runs once the cargo is down on the truck: the lifting parts and circles go, the body becomes an
// independent physics object, and a delayed call freezes it after it has had time to settle.
void PickableObject::PlacedOnTruck() {
    Show(holdingRopes, false);
    Show(myHook, false);
    DisableCircles();
    engine::GameObject* body = myObject.Get();
    if (body != nullptr) {
        for (engine::GameObject* group : {ropeHooksPlacerLeft.Get(), ropeHooksPlacerRight.Get()}) {
            // The anchors move under the body so that they follow it once it leaves this object
            // and is moved by physics.
            if (group != nullptr)
                group->transform->SetParent(body->transform, true);
        }
        // The body becomes a sibling of this object: with the cargo under the truck's holder, the
        // body now hangs directly under that holder as well.
        body->transform->SetParent(transform->Parent(), true);
        engine::Rigidbody* rigidbody = body->GetComponent<engine::Rigidbody>();
        // bodyMass applies only to a Rigidbody added here; one already on the body keeps its own
        // mass.
        if (rigidbody == nullptr) {
            rigidbody = body->AddComponent<engine::Rigidbody>();
            rigidbody->mass = bodyMass;
        }
        _rigidbody = rigidbody;
        // Tested first so that a repeated set-down does not add a second link.
        if (body->GetComponent<engine::RopeBodyLink>() == nullptr)
            body->AddComponent<engine::RopeBodyLink>();
    }
    // Called by name, so the string has to match the one registered in Reflect and the one
    // SetForDrive cancels.
    Invoke("PlacedOnTruckDelay", kSettleTime);
    if (body != nullptr)
        MoveCargoLayer(*body, kIgnoreRaycastLayer);  // set down without a pick first
    // Unlike the walk over the body, this sets the model's object whatever layer it is on, and
    // leaves its children alone.
    if (PickableModel* model = myModel.Get())
        model->gameObject->SetLayer(kIgnoreRaycastLayer);
    EnableOutline(false);
}

void PickableObject::PlacedOnTruckDelay() {
    // A kinematic body ignores forces and gravity, so the cargo holds still until SetForDrive
    // clears the flag.
    if (engine::Rigidbody* rigidbody = _rigidbody.Get())
        rigidbody->isKinematic = true;
}

// Reaches the set-down state without the crane. Picked is not called on this path, so
// PlacedOnTruck takes the body off the cargo layer and the label is hidden here.
void PickableObject::StartRopeModuleDirect() {
    MakeMeTruckChild();
    PlacedOnTruck();
    Show(pickMeText, false);
}

// Trades the loading collider for the drive colliders and lets physics move the body again. Each
// link is tested on its own, so a missing one does not hold back the rest; extraCollider is
// optional and not asked for by ValidateLinks.
void PickableObject::SetForDrive() {
    // A freeze still pending from the set-down would stop the body riding on its ropes.
    CancelInvoke("PlacedOnTruckDelay");
    if (engine::Collider* collider = modelCollider.Get())
        collider->SetEnabled(false);
    if (engine::Collider* collider = pickableMeshCollider.Get())
        collider->SetEnabled(true);
    if (engine::Rigidbody* body = _rigidbody.Get())
        body->isKinematic = false;
    if (engine::Collider* collider = extraCollider.Get())
        collider->SetEnabled(true);
}

// Cuts the body loose from its parent, lets the ropes tear and throws it upwards with a random
// spin.
void PickableObject::InteractWithBlast() {
    engine::GameObject* body = myObject.Get();
    if (body != nullptr)
        body->transform->SetParent(nullptr, true);
    engine::Random& random = GetEngine().random;
    // Braces evaluate their entries from left to right, so the draws go to x, y and z in a fixed
    // order. They are taken even without a rigidbody, so the run's random sequence advances by the
    // same three draws either way.
    glm::vec3 spin{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    // Covers every rope the search finds, not just those tied to this cargo.
    for (engine::VerletRope* rope : GetEngine().FindObjectsOfType<engine::VerletRope>()) {
        rope->tearingEnabled = true;
        rope->tearResistanceMultiplier = kBlastTearResistance;
    }
    if (engine::Rigidbody* rigidbody = _rigidbody.Get()) {
        // VelocityChange leaves mass out, so a heavy cargo gains the same upward speed as a light
        // one.
        rigidbody->AddForce(glm::vec3(0, kBlastLift * kBlastStep, 0),
                            engine::ForceMode::VelocityChange);
        // Each axis gets between minus and plus kBlastLift * kBlastStep, which sets both direction
        // and strength of the tumble.
        rigidbody->AddTorque(spin * kBlastLift * kBlastStep, engine::ForceMode::VelocityChange);
    }
}

void PickableObject::EnableOutline(bool) {
    if (!_meshRenderer) {
        if (engine::GameObject* body = myObject.Get())
            _meshRenderer = body->GetComponent<engine::MeshRenderer>();
    }
}

void PickableObject::Reflect(engine::Reflector<PickableObject>& r) {
    r.Field("myModel", &PickableObject::myModel)
        .Field("myHook", &PickableObject::myHook)
        .Field("hookTarget", &PickableObject::hookTarget)
        .Field("myObject", &PickableObject::myObject)
        .Field("currentRopePlacer", &PickableObject::currentRopePlacer)
        .Field("ropeHooksPlacerLeft", &PickableObject::ropeHooksPlacerLeft)
        .Field("ropeHooksPlacerRight", &PickableObject::ropeHooksPlacerRight)
        .Field("holdingRopes", &PickableObject::holdingRopes)
        .Field("magnetHolder", &PickableObject::magnetHolder)
        .Field("pickMeText", &PickableObject::pickMeText)
        .Field("modelCollider", &PickableObject::modelCollider)
        .Field("pickableMeshCollider", &PickableObject::pickableMeshCollider)
        .Field("baseCollider", &PickableObject::baseCollider)
        .Field("extraCollider", &PickableObject::extraCollider)
        .Field("_rigidbody", &PickableObject::_rigidbody)
        .Field("bodyMass", &PickableObject::bodyMass)
        .Method("ReadyPickable", &PickableObject::ReadyPickable)
        .Method("Picked", &PickableObject::Picked)
        .Method("MakeMeTruckChild", &PickableObject::MakeMeTruckChild)
        .Method("PlacedOnTruck", &PickableObject::PlacedOnTruck)
        .Method("PlacedOnTruckDelay", &PickableObject::PlacedOnTruckDelay)
        .Method("StartRopeModuleDirect", &PickableObject::StartRopeModuleDirect)
        .Method("ChangeObjectHooksSide", &PickableObject::ChangeObjectHooksSide)
        .Method("DisableCircles", &PickableObject::DisableCircles)
        .Method("SetForDrive", &PickableObject::SetForDrive)
        .Check(&PickableObject::Validate)
        .CheckLinks(&PickableObject::ValidateLinks);
}

void PickableObject::Validate(const PickableObject& cargo, engine::FieldProblems& problems) {
    // The negated test refuses NaN as well as zero and negative masses.
    if (!(cargo.bodyMass > 0))
        problems.Add("bodyMass", engine::Format("a cargo body of {0} kg cannot ride on its ropes; "
                                                "give it a mass above zero",
                                                cargo.bodyMass));
}

}  // namespace game

namespace game {

void PickableObject::ValidateLinks(const PickableObject& cargo, engine::FieldProblems& problems) {
    // Takes a plain bool so that one helper serves links of different types. It only records a
    // problem and goes on, so one pass reports all the missing links.
    auto required = [&](bool set, const char* field, const char* what) {
        if (!set)
            problems.Add(field, engine::Format("names no object; point it at {0}", what));
    };
    required(bool(cargo.myModel), "myModel", "the cargo's model with its PickableModel");
    required(bool(cargo.myHook), "myHook", "the lifting attachment the crane hook takes");
    required(bool(cargo.hookTarget), "hookTarget", "the point the crane hook glides onto");
    required(bool(cargo.myObject), "myObject", "the cargo's body, which the ropes hold");
    required(bool(cargo.pickMeText), "pickMeText", "the label inviting the player to pick it");
    required(bool(cargo.modelCollider), "modelCollider", "the collider used while loading");
    required(bool(cargo.pickableMeshCollider), "pickableMeshCollider",
             "the collider used for the drive");
    // Tells two faults in the scene data apart: no group linked at all, and a linked group without
    // a Hook in it, which is named by its path.
    auto anchors = [&](const engine::Ref<engine::GameObject>& group, const char* field) {
        engine::GameObject* placer = group.Get();
        if (placer == nullptr)
            problems.Add(field, "names no object; point it at the side's group of Hook anchors");
        else if (placer->GetComponentInChildren<Hook>(true) == nullptr)
            problems.Add(field, engine::Format("'{0}' holds no Hook anchor; the truck's rope ends "
                                               "of that side could never be tied",
                                               placer->Path()));
    };
    anchors(cargo.ropeHooksPlacerLeft, "ropeHooksPlacerLeft");
    anchors(cargo.ropeHooksPlacerRight, "ropeHooksPlacerRight");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::PickableObject)
