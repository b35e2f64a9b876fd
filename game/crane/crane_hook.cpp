// The crane hook: the downward ray with its marker, the detections it reports to the crane,
// the glide onto a target and the switch between a frozen and a free, pulled body.
#include "game/crane/crane_hook.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/tween/tween.h"
#include "game/crane/crane_script.h"
#include "game/crane/object_drop_area_script.h"
#include "game/crane/pickable_object.h"
#include "game/modes/on_boarding_controller.h"

namespace game {

// Looks for a target below the hook in each frame and carries out the hook's part of the pick and
// drop. Update casts the ray, stores the hit, moves the marker, then uses the crane's isPicked and
// isDropped to choose between searching for cargo and for a drop area. Either search remembers
// what it found and runs the matching callback once the marker is close enough;
// CranePartsController installs those callbacks. During a sequence the same controller turns
// working off, glides the frozen hook to its target, parents the cargo and frees the body again.
CQ_REGISTER_COMPONENT(CraneHook)

namespace {

constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
// The ray goes on past what the hook carries at most this often; the cargo is a few boxes.
constexpr int kMaxOwnHits = 4;
// Without this margin the next ray would start right on the surface just hit and could report it
// again.
constexpr float kPastOwnHit = 0.01f;  // m beyond a hit on the hook's own body

const std::string kFirstPickHint = "FirstPickCrane";
const std::string kSecondPickHint = "SecondPickCrane";

// Called in every frame the target stays below; nothing here remembers which hints were already
// requested.
void RequestHint(const std::string& key) {
    if (OnBoardingController* onBoarding = OnBoardingController::instance.Get())
        onBoarding->EnableOnBoarding(key, 0);
}

}  // namespace

void CraneHook::Awake() {
    _rb = gameObject->GetComponent<engine::Rigidbody>();
    // The force is looked up only when there is a body, so a hook without a Rigidbody has neither.
    if (engine::Rigidbody* body = _rb.Get())
        _force = body->gameObject->GetComponent<engine::ConstantForce>();
}

// Until this is called the hook has no crane, and Update then behaves as before a pick: it looks
// for cargo.
void CraneHook::Init(CraneScript* sc) {
    _craneScript = sc;
}

CraneScript* CraneHook::Crane() const {
    return _craneScript.Get();
}

PickableObject* CraneHook::GetDetectedPickable() const {
    return pickableObject.Get();
}

ObjectDropAreaScript* CraneHook::GetDetectedDropArea() const {
    return objectDropAreaScript.Get();
}

// Casts again from just below each hit on the hook's own body. With the hook at y 10 and its cargo
// hit at 2 m, the next ray starts at y 7.99 with 97.99 m left. The reported distance therefore
// counts from the last start, not from the hook. Use found only when the result is true; after
// false it may still describe the hook's own cargo.
bool CraneHook::CastDown(engine::RaycastHit* found) const {
    glm::vec3 origin = transform->Position();
    float length = kRayLength;
    const engine::Rigidbody* own = _rb.Get();
    // Up to five casts: four own hits can be passed, and a fifth one ends the search with false.
    for (int i = 0; i <= kMaxOwnHits; ++i) {
        // Trigger colliders count as hits too, so an area that is only a trigger can be found.
        if (!engine::Physics::Raycast(*this, origin, glm::vec3(0, -1, 0), found, length,
                                      static_cast<uint32_t>(layerMask),
                                      engine::QueryTriggerInteraction::Collide))
            return false;
        // With no body nothing counts as the hook's own, and the first hit is returned.
        if (own == nullptr || found->rigidbody != own)
            return true;
        // The cargo hanging from the hook is part of the hook's body: look past it.
        const float travelled = found->distance + kPastOwnHit;
        origin.y -= travelled;
        length -= travelled;
        if (length <= 0)
            return false;
    }
    return false;
}

void CraneHook::Update() {
    engine::Transform* marker = projection.Get();
    // Only the marker is hidden. The remembered cargo and drop area stay, so the getters still
    // answer while a sequence has the hook switched off.
    if (!working) {
        if (marker != nullptr)
            marker->gameObject->SetActive(false);
        return;
    }
    engine::RaycastHit found;
    if (!CastDown(&found) || found.collider == nullptr)
        return;  // the marker keeps its last state and place
    hit = {found.point, found.normal, found.distance, found.collider};
    if (marker != nullptr) {
        marker->gameObject->SetActive(true);
        marker->SetPosition(found.point);
    }
    engine::GameObject& object = *found.collider->gameObject;
    const CraneScript* crane = _craneScript.Get();
    const bool picked = crane != nullptr && crane->isPicked;
    const bool dropped = crane != nullptr && crane->isDropped;
    // Once isDropped is set neither search runs, whatever isPicked says; the marker still follows
    // the ray.
    if (picked) {
        if (!dropped)
            LookForDropArea(object);
    } else if (!dropped) {
        LookForPickable(object);
    }
}

void CraneHook::LookForDropArea(engine::GameObject& object) {
    if (object.CompareTag("ObjectDropArea")) {
        // The tag sits on the object that was hit, while the script may be on a parent. If none is
        // found, the area remembered earlier stays in use.
        if (ObjectDropAreaScript* area = object.GetComponentInParent<ObjectDropAreaScript>())
            objectDropAreaScript = area;
        ObjectDropAreaScript* area = objectDropAreaScript.Get();
        if (area != nullptr)
            area->TurnBoxGreen();
        TintMarker(true);
        RequestHint(kSecondPickHint);
        // Runs in every frame within the radius, so the callback must bear repeats. With offsets
        // of 0.3 m in x and z the distance is about 0.42 and it fires; with 0.4 and 0.4 it is
        // about 0.57 and it does not. An empty callback is skipped, as calling it would throw.
        if (area != nullptr && HorizontalDistanceToMarker(*area->transform) < kDetectRadius &&
            _detectDroppableComplete)
            _detectDroppableComplete();
    } else {
        // The area is still remembered after the ray leaves it, which is what lets it be turned
        // white here.
        if (ObjectDropAreaScript* area = objectDropAreaScript.Get())
            area->TurnBoxWhite();
        TintMarker(false);
    }
    if (PickableObject* cargo = pickableObject.Get())
        cargo->EnableOutline(false);
}

void CraneHook::LookForPickable(engine::GameObject& object) {
    if (object.CompareTag("Pickable")) {
        if (PickableObject* cargo = object.GetComponentInParent<PickableObject>())
            pickableObject = cargo;
        PickableObject* cargo = pickableObject.Get();
        if (cargo != nullptr)
            cargo->EnableOutline(false);
        TintMarker(true);
        RequestHint(kFirstPickHint);
        // Same radius and same repeated firing as for the drop area, measured from the cargo's
        // origin.
        if (cargo != nullptr && HorizontalDistanceToMarker(*cargo->transform) < kDetectRadius &&
            _detectPickableComplete)
            _detectPickableComplete();
    } else {
        if (PickableObject* cargo = pickableObject.Get())
            cargo->EnableOutline(false);
        TintMarker(false);
    }
}

// Height is ignored, since the hook hangs well above its target. Update has already moved the
// marker to this frame's hit, so the marker and hit.point agree when it is called from there.
float CraneHook::HorizontalDistanceToMarker(const engine::Transform& target) const {
    const glm::vec3 a = target.Position();
    const glm::vec3 p = projection ? projection->Position() : hit.point;
    return std::sqrt((a.x - p.x) * (a.x - p.x) + (a.z - p.z) * (a.z - p.z));
}

void CraneHook::TintMarker(bool detected) {
    // Looked up on first use and then kept; a failed lookup is tried again on the next call.
    if (!_spriteRenderer) {
        engine::Transform* marker = projection.Get();
        if (marker == nullptr || marker->ChildCount() == 0)
            return;
        _spriteRenderer = marker->GetChild(0)->gameObject->GetComponent<engine::SpriteRenderer>();
    }
    if (engine::SpriteRenderer* sprite = _spriteRenderer.Get())
        sprite->color = detected ? kGreen : kWhite;
}

void CraneHook::MoveHookTowardsPickable(engine::Transform* target, float duration) {
    if (target == nullptr) {
        Debug::LogError("CraneHook on '" + gameObject->Path() +
                        "': MoveHookTowardsPickable was given no target; the hook stays");
        return;
    }
    // The body is frozen first, so physics does not move the hook while the tweens write its pose.
    EnableMyRigidBody(false);
    myPos = transform->Position();
    // Glides still running are ended, or two tweens would write the same transform.
    _glideMove.Kill();
    _glideTurn.Kill();
    // The target's pose is read once, here; a target that moves during the glide is not followed.
    _glideMove =
        engine::Tween::Move(transform, target->Position(), duration).SetEase(engine::Ease::Linear);
    _glideTurn =
        engine::Tween::Rotate(transform, target->EulerAngles(), duration, engine::RotateMode::Fast)
            .SetEase(engine::Ease::Linear);
}

// A child with colliders then counts as part of the hook's body, which is why CastDown has to look
// past it.
void CraneHook::MakeMyChild(engine::Transform* child) {
    if (child != nullptr)
        child->SetParent(transform, true);
}

void CraneHook::EnableMyRigidBody(bool value) {
    // One pull at a time: a ramp still growing would go on writing the force.
    _pull.Kill();
    engine::ConstantForce* force = _force.Get();
    if (force != nullptr) {
        // Zeroed before the component is switched, so a new pull starts from nothing and not from
        // the last ramp's value.
        force->force = glm::vec3(0);
        force->relativeForce = glm::vec3(0);
        force->SetEnabled(value);
        if (value) {
            // The ramp runs for seconds, so it holds a reference and checks it at each step in
            // case the component is destroyed meanwhile.
            engine::Ref<engine::ConstantForce> pulled = force;
            _pull = engine::Tween::Float(this, 0, kPullForce, kPullRampSeconds, [pulled](float f) {
                if (engine::ConstantForce* pulling = pulled.Get()) {
                    pulling->force = glm::vec3(0, f, 0);
                    pulling->relativeForce = glm::vec3(0, f, 0);
                }
            });
        }
    }
    if (engine::Rigidbody* body = _rb.Get()) {
        // Motion is cleared in both directions: no swing is carried into the freeze, and a freed
        // body starts from rest.
        body->SetAngularVelocity(glm::vec3(0));
        body->SetVelocity(glm::vec3(0));
        body->isKinematic = !value;
    }
}

void CraneHook::Reflect(engine::Reflector<CraneHook>& r) {
    r.Field("working", &CraneHook::working)
        .Field("layerMask", &CraneHook::layerMask)
        .Field("projection", &CraneHook::projection)
        .Field("pickableObject", &CraneHook::pickableObject)
        .Field("objectDropAreaScript", &CraneHook::objectDropAreaScript)
        .Method("StartWorking", &CraneHook::StartWorking)
        .Method("EnableMyRigidBody", &CraneHook::EnableMyRigidBody)
        .Check(&CraneHook::Validate)
        .CheckLinks(&CraneHook::ValidateLinks);
}

void CraneHook::Validate(const CraneHook& hook, engine::FieldProblems& problems) {
    // Zero is tested first because it would pass the layer 0 test below. The mask 1792 is 256 +
    // 512 + 1024, bits 8, 9 and 10; 1793 adds bit 0 and is reported.
    if (hook.layerMask == 0)
        problems.Add("layerMask",
                     "is 0, so the hook's ray hits nothing; give the layers of the cargo, the "
                     "drop area and the ground (8, 9 and 10: 1792)");
    else if ((hook.layerMask & 1) != 0)
        problems.Add("layerMask",
                     "includes layer 0, where the carried cargo goes; leave it out (the cargo, "
                     "drop area and ground layers 8, 9 and 10 are 1792)");
}

void CraneHook::ValidateLinks(const CraneHook& hook, engine::FieldProblems& problems) {
    const engine::Transform* marker = hook.projection.Get();
    if (marker == nullptr) {
        problems.Add("projection", "names no object; point it at the ground marker");
    } else if (marker->ChildCount() == 0 ||
               marker->GetChild(0)->gameObject->GetComponent<engine::SpriteRenderer>() == nullptr) {
        problems.Add("projection",
                     "'" + marker->gameObject->Name() +
                         "' needs a first child with a SpriteRenderer: the tinted marker");
    }
    // A missing ConstantForce is reported only once a Rigidbody is there, matching Awake, which
    // reaches the force through the body.
    if (hook.gameObject->GetComponent<engine::Rigidbody>() == nullptr)
        problems.Add("Rigidbody", "the hook's object needs a Rigidbody to hang on its rope");
    else if (hook.gameObject->GetComponent<engine::ConstantForce>() == nullptr)
        problems.Add("ConstantForce",
                     "the hook's object needs a ConstantForce: the pull that keeps its rope taut");
}

}  // namespace game
