// Canvas: the root of a screen-space UI tree. Its rectangle covers the screen in canvas
// units: the screen scaled from a reference resolution (1080 x 1920, portrait), matching
// width and height half and half by default, so a layout authored at the reference keeps
// its proportions on tall, wide, tiny and huge screens alike. Canvases draw in sortOrder
// (higher on top); their UI receives pointers before the world does.
//
// Render modes:
//   ScreenSpaceOverlay  over the whole screen (the default).
//   ScreenSpaceCamera   over worldCamera's pixel rectangle (its viewport rect times the
//                       screen): laid out, scaled, clipped and hit by pointers there. It is
//                       still drawn with the other screen UI, over the 3D view, so 3D nearer
//                       to the camera than planeDistance does not cover it (a
//                       simplification). With no camera, or a camera switched off, it is an
//                       overlay.
//   WorldSpace          a panel in the 3D world: its RectTransform is in canvas units and
//                       its Transform places, turns and scales it (a 400 x 100 canvas at
//                       scale 0.01 is 4 m x 1 m). Drawn in the 3D pass of every camera that
//                       draws its layer, tested against the scene's depth unless
//                       alwaysOnTop; faceCamera turns it each frame to look along the main
//                       camera's forward direction, kept upright. Pointers reach it along
//                       the main camera's ray, after the screen UI and before the world
//                       picker (see ui_system.h).
// Screen modes keep UI positions in screen pixels; world-space UI positions are metres.
//
// A Canvas inside another canvas's tree is laid out and drawn as part of that tree; its own
// render mode is not used.
//
// Scene data: {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "cam",
//              "planeDistance": 1}
//             {"type": "Canvas", "renderMode": "WorldSpace", "faceCamera": true,
//              "alwaysOnTop": false}
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::pair<RenderMode, const char*> values[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {RenderMode::WorldSpace, "WorldSpace"}};
};

class Canvas final : public Behaviour {
  public:
    static constexpr float kMinScale = 0.01f;  // a minimised or 1-pixel window stays sane

    int sortOrder = 0;
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // ScreenSpaceCamera: the camera whose viewport it covers
    // ScreenSpaceCamera: metres in front of the camera, above 0 (the loader refuses others).
    float planeDistance = 100;
    // WorldSpace: drawn over the scene whatever is in front of it (after every depth-tested
    // surface, in sortOrder), and hit by pointers through colliders.
    bool alwaysOnTop = false;
    // WorldSpace: looks along the main camera's forward direction every frame, upright.
    bool faceCamera = false;

    // Screen pixels per canvas unit, for SCREEN pixels. Geometric blend of the width and
    // height ratios (log-space lerp), so halving both halves the scale.
    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);

    bool InWorld() const { return renderMode == RenderMode::WorldSpace; }
    // True when the canvas lies over its camera's rectangle rather than the whole screen.
    bool FollowsCamera() const;
    // The pixels the canvas covers: its camera's rectangle or the whole screen (at least
    // one pixel each way).
    UiRect ScreenArea() const;
    // Screen pixels per canvas unit (1 in world space, where the Transform scales).
    float ScaleFactor() const;
    // The screen area in canvas units; in world space the RectTransform's own size.
    glm::vec2 CanvasSize() const;
    // True unless another Canvas is above this one.
    bool IsRoot() const;

    void OnEnable() override;
    void OnDisable() override;
    // Layout pass: puts a screen canvas over its screen area; a world-space one keeps its
    // Transform and size, only turned to the camera when faceCamera.
    void FitScreen();

    static void Reflect(Reflector<Canvas>& r);
    static void Validate(const Canvas& canvas, FieldProblems& problems);

  private:
    void FaceCamera();
};

}  // namespace engine
