// A headless engine with a UI system and one screen-space canvas at the reference
// resolution (1080 x 1920, so canvas units are screen pixels and the canvas centre is
// the screen point (540, 960)), plus builders for the usual widgets.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace uitest {

constexpr glm::vec2 kCenter{540, 960};

// A camera at z = -10 looking along +Z, 100 pixels per metre, the origin at the screen
// centre (orthographic, so the sums in the tests stay plain).
class TestProjection : public engine::ScreenProjection {
  public:
    glm::vec3 WorldToScreenPoint(glm::vec3 w) const override {
        return {540 + w.x * 100, 960 + w.y * 100, w.z + 10};
    }
    engine::ScreenRay ScreenPointToRay(glm::vec2 p) const override {
        return {{(p.x - 540) / 100, (p.y - 960) / 100, -10}, {0, 0, 1}};
    }
    glm::vec3 ViewForward() const override { return {0, 0, 1}; }
};

class UiTest : public cqtest::EngineTest {
  public:
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    engine::GameObject* canvas = nullptr;

    UiTest() {
        engine.input.screenSize = {1080, 1920};
        canvas = MakeCanvas("Canvas", 0);
    }

    engine::GameObject* MakeCanvas(const char* name, int sortOrder) {
        engine::GameObject* object = Make(name);
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        return object;
    }

    // A rect under PARENT (the canvas by default), centred on its parent's centre plus
    // POSITION.
    engine::GameObject* MakeRect(const char* name, glm::vec2 position, glm::vec2 size,
                                 engine::GameObject* parent = nullptr) {
        engine::GameObject* object = Make(name, (parent != nullptr ? parent : canvas)->transform);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(position);
        return object;
    }

    engine::Image* MakeImage(const char* name, glm::vec2 position, glm::vec2 size,
                             engine::GameObject* parent = nullptr) {
        return MakeRect(name, position, size, parent)->AddComponent<engine::Image>();
    }

    // A button whose clicks count into *CLICKS.
    engine::Button* MakeButton(const char* name, glm::vec2 position, glm::vec2 size, int* clicks,
                               engine::GameObject* parent = nullptr) {
        engine::Image* image = MakeImage(name, position, size, parent);
        auto* button = image->gameObject->AddComponent<engine::Button>();
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    void Tap(glm::vec2 position, int id = 0) {
        engine.input.QueueTap(position, id);
        engine.Step(1);
    }

    // Presses at FROM, moves in STEPS frames to TO, and releases there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10, int id = 0, bool release = true) {
        engine.input.QueuePointerDown(id, from);
        engine.Step(1);
        for (int i = 1; i <= steps; ++i) {
            engine.input.QueuePointerMove(id, from + (to - from) * (float(i) / steps));
            engine.Step(1);
        }
        if (release) {
            engine.input.QueuePointerUp(id, to);
            engine.Step(1);
        }
    }
};

}  // namespace uitest
