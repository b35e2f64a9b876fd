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
//   WorldSpace          not drawn in the world yet: reported once, then drawn as an overlay.
// In every mode UI positions stay in screen pixels.
//
// A Canvas inside another canvas's tree is laid out and drawn as part of that tree; its own
// render mode is not used.
//
// Scene data: {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "cam",
//              "planeDistance": 1}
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

    // Screen pixels per canvas unit, for SCREEN pixels. Geometric blend of the width and
    // height ratios (log-space lerp), so halving both halves the scale.
    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);

    // True when the canvas lies over its camera's rectangle rather than the whole screen.
    bool FollowsCamera() const;
    // The pixels the canvas covers: its camera's rectangle or the whole screen (at least
    // one pixel each way).
    UiRect ScreenArea() const;
    float ScaleFactor() const;
    glm::vec2 CanvasSize() const;  // the screen area in canvas units
    // True unless another Canvas is above this one.
    bool IsRoot() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Layout pass: puts the canvas over its screen area.
    void FitScreen();

    static void Reflect(Reflector<Canvas>& r);
    static void Validate(const Canvas& canvas, FieldProblems& problems);

  private:
    void ReportUnsupportedMode();

    bool _reportedWorldSpace = false;
};

}  // namespace engine
