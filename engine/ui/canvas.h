// Canvas: the root of a screen-space UI tree. Its rectangle covers the screen in canvas
// units: the screen scaled from a reference resolution (1080 x 1920, portrait), matching
// width and height half and half by default, so a layout authored at the reference keeps
// its proportions on tall, wide, tiny and huge screens alike. Canvases draw in sortOrder
// (higher on top); their UI receives pointers before the world does.
//
// A Canvas inside another canvas's tree is laid out and drawn as part of that tree.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class RectTransform;

class Canvas final : public Behaviour {
  public:
    static constexpr float kMinScale = 0.01f;  // a minimised or 1-pixel window stays sane

    int sortOrder = 0;
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height

    // Screen pixels per canvas unit, for SCREEN pixels. Geometric blend of the width and
    // height ratios (log-space lerp), so halving both halves the scale.
    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);

    float ScaleFactor() const;
    glm::vec2 ScreenSize() const;
    glm::vec2 CanvasSize() const;  // screen size in canvas units
    // True unless another Canvas is above this one.
    bool IsRoot() const;

    void OnEnable() override;
    void OnDisable() override;
    // Layout pass: puts the canvas over the whole screen.
    void FitScreen();

    static void Reflect(Reflector<Canvas>& r) {
        r.Field("sortOrder", &Canvas::sortOrder)
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }
};

}  // namespace engine
