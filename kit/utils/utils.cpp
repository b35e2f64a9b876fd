// World-to-canvas and world-to-screen conversions.
#include "kit/utils/utils.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "kit/utils/custom_debug.h"

namespace Game::Scripts::Utils {

namespace {
// Projects a world position through a camera and gives the result either in a canvas's local 2D
// space or in pixels. The canvas form scales the viewport point by the size of the topmost canvas,
// which RootOf finds by climbing the parents and keeping the last canvas it meets. A nested canvas
// then needs a further step, from the root's space through world space into its own.
const engine::Canvas& RootOf(const engine::Canvas& canvas) {
    const engine::Canvas* root = &canvas;
    for (engine::GameObject* node = canvas.gameObject->Parent(); node != nullptr;
         node = node->Parent())
        if (const engine::Canvas* above = node->GetComponent<engine::Canvas>())
            root = above;
    return *root;
}
}  // namespace

glm::vec2 Utils::WorldToCanvasPosition(const engine::Canvas& canvas, const engine::Camera& camera,
                                       glm::vec3 position) {
    glm::vec3 viewport = camera.WorldToViewportPoint(position);
    const engine::Canvas& root = RootOf(canvas);
    engine::RectTransform* rootRect = engine::RectOf(*root.gameObject);
    if (rootRect == nullptr) {
        Kite::CustomDebug::LogError("Utils.WorldToCanvasPosition: canvas '" +
                                    root.gameObject->Name() + "' has no RectTransform");
        return {0, 0};
    }
    glm::vec2 size = rootRect->Size();
    // With a size of 800 by 600, a pivot of (0.5, 0.5) and a viewport point of (0.75, 0.5) this
    // gives (200, 0).
    glm::vec2 onRoot(size.x * (viewport.x - rootRect->pivot.x),
                     size.y * (viewport.y - rootRect->pivot.y));
    if (&root == &canvas)
        return onRoot;
    glm::vec3 world = root.transform->TransformPoint(glm::vec3(onRoot, 0));
    glm::vec3 local = canvas.transform->InverseTransformPoint(world);
    return {local.x, local.y};
}

glm::vec2 Utils::WorldToCanvasPosition2(const engine::Camera& camera, glm::vec3 position) {
    glm::vec3 screen = camera.WorldToScreenPoint(position);
    // Flips the y axis: on a screen 1000 pixels high, a y of 200 becomes 800.
    return {screen.x, camera.GetEngine().input.screenSize.y - screen.y};
}

}  // namespace Game::Scripts::Utils
