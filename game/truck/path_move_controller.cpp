// Breaking the prop.
#include "game/truck/path_move_controller.h"

#include "engine/core/type_of.h"

#include "engine/core/engine.h"
#include "game/data/game_run.h"

namespace game {

// Swaps an intact prop for its broken model and throws the pieces. Key Z, polled in Update, and
// the reflected Break method lead to the same code. Awake publishes the object as the shared
// instance, which OnDestroy or the run's reset hook clears.
CQ_REGISTER_COMPONENT(PathMoveController)

namespace {
// The constant exists so that its initialiser registers the hook when the program loads.
const bool kResetHooked = GameRun::AddResetHook([] { PathMoveController::instance = nullptr; });
}  // namespace

void PathMoveController::Reflect(engine::Reflector<PathMoveController>& r) {
    r.Field("orgPos", &PathMoveController::orgPos)
        .Field("destination", &PathMoveController::destination)
        .Field("jumpBodies", &PathMoveController::jumpBodies)
        .Field("ogShip", &PathMoveController::ogShip)
        .Field("BrokenShip", &PathMoveController::BrokenShip)
        .Field("jumpForce", &PathMoveController::jumpForce)
        .Method("Break", &PathMoveController::Break);
}

void PathMoveController::Awake() {
    instance = this;
}

void PathMoveController::OnDestroy() {
    // If another controller has since taken over the instance, it is left in place.
    if (instance.Get() == this)
        instance = nullptr;
}

void PathMoveController::Update() {
    if (GetEngine().input.GetKeyDown(engine::Key::Z))
        Break();
}

void PathMoveController::Break() {
    if (engine::GameObject* intact = ogShip.Get())
        intact->SetActive(false);
    // The broken pieces are shown before they are kicked: a body under a hidden object is not
    // in the world yet and would lose its impulse.
    if (engine::GameObject* broken = BrokenShip.Get()) {
        broken->SetActive(true);
        broken->transform->SetParent(nullptr);
    }
    // The two impulses add up: a jumpForce of 5 gives (-5, 5, 0), up and left at 45 degrees.
    const glm::vec3 up(0, jumpForce, 0), left(-jumpForce, 0, 0);
    for (const engine::Ref<engine::Rigidbody>& piece : jumpBodies) {
        if (engine::Rigidbody* body = piece.Get()) {
            // A kinematic body ignores forces, so this must come before the kicks.
            body->isKinematic = false;
            body->AddForce(up, engine::ForceMode::Impulse);
            body->AddForce(left, engine::ForceMode::Impulse);
        }
    }
}

}  // namespace game
