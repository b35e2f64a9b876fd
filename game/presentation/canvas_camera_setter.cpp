// Binding a canvas to the current main camera.
#include "game/presentation/canvas_camera_setter.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace game {

// Looks up the canvas on its own object and the main camera once, and writes to the canvas only
// when both exist, so a failed start never leaves it half bound. A camera that becomes main later
// is not picked up here.
void CanvasCameraSetter::Start() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (canvas == nullptr) {
        Debug::LogError("CanvasCameraSetter on '" + gameObject->Path() +
                        "': there is no Canvas on this object to bind; add one or remove "
                        "the setter");
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (camera == nullptr) {
        Debug::LogWarning("CanvasCameraSetter on '" + gameObject->Path() +
                          "': no camera is main on the first frame; the canvas stays as it is");
        return;
    }
    // The distance goes with the camera: it places the canvas plane one unit in front of it.
    canvas->worldCamera = camera;
    canvas->planeDistance = 1;
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::CanvasCameraSetter)
