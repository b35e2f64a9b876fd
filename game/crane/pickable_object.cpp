// The cargo item's side changes, drive set-up and blast.
#include "game/crane/pickable_object.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/rope/verlet_rope.h"
#include "game/crane/hook.h"
#include "game/crane/pickable_model.h"

namespace game {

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

void PickableObject::ChangeObjectHooksSide() {
    DisableCircles();
    if (_side != 0) {
        currentRopePlacer = ropeHooksPlacerRight;
        _side = 0;
    } else {
        currentRopePlacer = ropeHooksPlacerLeft;
        _side = 1;
    }
    for (engine::GameObject* group : {ropeHooksPlacerLeft.Get(), ropeHooksPlacerRight.Get()}) {
        if (group != nullptr)
            group->SetActive(true);
    }
    EnableCircles(currentRopePlacer.Get(), true);
}

void PickableObject::SetForDrive() {
    if (engine::Collider* collider = modelCollider.Get())
        collider->SetEnabled(false);
    if (engine::Collider* collider = pickableMeshCollider.Get())
        collider->SetEnabled(true);
    if (engine::Rigidbody* body = _rigidbody.Get())
        body->isKinematic = false;
    if (engine::Collider* collider = extraCollider.Get())
        collider->SetEnabled(true);
}

void PickableObject::InteractWithBlast() {
    engine::GameObject* body = myObject.Get();
    if (body != nullptr)
        body->transform->SetParent(nullptr, true);
    engine::Random& random = GetEngine().random;
    glm::vec3 spin{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    for (engine::VerletRope* rope : GetEngine().FindObjectsOfType<engine::VerletRope>()) {
        rope->tearingEnabled = true;
        rope->tearResistanceMultiplier = kBlastTearResistance;
    }
    if (engine::Rigidbody* rigidbody = _rigidbody.Get()) {
        rigidbody->AddForce(glm::vec3(0, kBlastLift, 0));
        rigidbody->AddTorque(spin * kBlastLift);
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
        .Method("ChangeObjectHooksSide", &PickableObject::ChangeObjectHooksSide)
        .Method("DisableCircles", &PickableObject::DisableCircles)
        .Method("SetForDrive", &PickableObject::SetForDrive);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::PickableObject)
