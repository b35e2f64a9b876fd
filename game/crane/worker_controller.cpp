// The worker gives way once, to a truck.
#include "game/crane/worker_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_of.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/animator.h"
#include "game/truck/truck_script.h"
#include "game/truck/vehicle_of.h"

namespace game {

void WorkerController::OnTriggerEnter(engine::Collider* other) {
    if (_gaveWay || other == nullptr || VehicleOf<TruckScript>(*other) == nullptr)
        return;
    // Set before the first Destroy, so another truck collider that still reaches this trigger
    // returns at the test above.
    _gaveWay = true;
    engine::Engine& engine = GetEngine();
    // A figure without a body or an animator skips that step and still gives way.
    if (engine::Rigidbody* body = gameObject->GetComponentInParent<engine::Rigidbody>())
        engine.Destroy(body);
    if (engine::Animator* animator = gameObject->GetComponentInParent<engine::Animator>())
        animator->SetEnabled(false);
    // Comes last, since the steps above work through this component's own object.
    engine.Destroy(this);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::WorkerController)
