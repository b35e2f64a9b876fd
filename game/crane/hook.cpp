// A cargo anchor's circle: shown while free, kept over the anchor on screen.
#include "game/crane/hook.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_of.h"
#include "engine/render/camera.h"
#include "game/crane/level_pieces.h"
#include "game/truck/truck_script.h"

namespace game {

// EnableCircle decides whether the circle's object is on, and PlaceCircle projects the model's
// world position onto the screen and moves the image there. FixedUpdate repeats the placing so the
// circle follows both camera and anchor, until it finds the level's truck enabled. A missing
// circle or model turns the work into nothing at run time, while ValidateLinks reports it as a
// problem in the scene data.
void Hook::EnableCircle(bool value) {
    engine::Image* image = circle.Get();
    if (image == nullptr)
        return;
    // isEmpty is read at this moment only; changing it later does not by itself switch off a
    // circle already showing.
    image->gameObject->SetActive(value && isEmpty);
    PlaceCircle();  // where it shows from its first frame
}

void Hook::FixedUpdate() {
    // Looked up again on each step while no truck has been found.
    if (!_truck)
        _truck = LevelTruck(GetEngine());
    if (TruckScript* truck = _truck.Get(); truck != nullptr && truck->IsEnabled()) {
        if (engine::Image* image = circle.Get())
            image->gameObject->SetActive(false);
        // Disabling ends these steps, so the circle has to be hidden in this same one.
        SetEnabled(false);
        return;
    }
    PlaceCircle();
}

void Hook::PlaceCircle() {
    engine::Image* image = circle.Get();
    engine::Transform* model = hookModel.Get();
    engine::Camera* camera = engine::Camera::Main(GetEngine());
    // A hidden circle waits: it is placed again when shown.
    if (image == nullptr || model == nullptr || camera == nullptr ||
        !image->gameObject->ActiveInHierarchy())
        return;
    const glm::vec3 screen = camera->WorldToScreenPoint(model->Position());
    // The projected depth is dropped: a screen point of (640, 360, 12) puts the image at (640,
    // 360, 0).
    image->transform->SetPosition({screen.x, screen.y, 0});
}

void Hook::Reflect(engine::Reflector<Hook>& r) {
    r.Field("hookLocation", &Hook::hookLocation)
        .Field("hookModel", &Hook::hookModel)
        .Field("circle", &Hook::circle)
        .Field("isEmpty", &Hook::isEmpty)
        .Method("EnableCircle", &Hook::EnableCircle)
        .CheckLinks(&Hook::ValidateLinks);
}

void Hook::ValidateLinks(const Hook& hook, engine::FieldProblems& problems) {
    if (!hook.hookLocation)
        problems.Add("hookLocation",
                     "names no object; point it at the child whose pose a rope "
                     "end takes when it is tied here");
    if (!hook.hookModel)
        problems.Add(
            "hookModel",
            "names no object; point it at the anchor's model, over which the circle shows");
    if (!hook.circle)
        problems.Add("circle",
                     "names no image; point it at the anchor's circle on a screen-space "
                     "canvas");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::Hook)
