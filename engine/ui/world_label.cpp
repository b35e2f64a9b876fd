// CreateWorldLabel: a world-space canvas with one stretched, centred text.
#include "engine/ui/world_label.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// Builds a label as two objects, a root carrying the canvas and a child carrying the text, and
// hands back both handles. It works on its own copy of the settings, so replacing a bad size or
// scale leaves the caller's struct as it was. The root is inactive from just after its creation
// until every component is filled in, and it is active again by the time the caller gets it.
WorldLabel CreateWorldLabel(Engine& engine, const WorldLabelSettings& settings) {
    WorldLabelSettings s = settings;
    // Negating the comparison also catches NaN, which a plain <= 0 test would let through. Both
    // axes are replaced together: 0 x 50 becomes 400 x 100, not 400 x 50.
    if (!(s.size.x > 0 && s.size.y > 0)) {
        Debug::LogError(
            Format("world label '{0}': size {1} x {2} must be above zero both ways "
                   "(canvas units); using 400 x 100",
                   s.name, s.size.x, s.size.y));
        s.size = WorldLabelSettings{}.size;
    }
    if (!(s.metresPerUnit > 0)) {
        Debug::LogError(
            Format("world label '{0}': metresPerUnit {1} must be above zero; using "
                   "0.01",
                   s.name, s.metresPerUnit));
        s.metresPerUnit = WorldLabelSettings{}.metresPerUnit;
    }
    WorldLabel label;
    GameObject* root = engine.CreateGameObject(s.name, s.parent);
    root->SetActive(false);  // wakes once whole
    if (s.parent != nullptr)
        root->transform->SetLocalPosition(s.position);
    else
        root->transform->SetPosition(s.position);
    // This is a local scale, so a scaled parent multiplies it. At 0.01, a font size of 60 stands
    // about 0.6 m high under an unscaled parent.
    root->transform->SetLocalScale(glm::vec3(s.metresPerUnit));
    auto* rootRect = root->AddComponent<RectTransform>();
    rootRect->sizeDelta = s.size;
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->faceCamera = s.faceCamera;
    canvas->alwaysOnTop = s.alwaysOnTop;
    canvas->sortOrder = s.sortOrder;

    GameObject* textObject = engine.CreateGameObject("Text", root->transform);
    auto* textRect = textObject->AddComponent<RectTransform>();
    // Anchors on opposite corners plus a zero sizeDelta make the text rect exactly the canvas
    // rect, so it follows any later change of the canvas size.
    textRect->anchorMin = glm::vec2(0);
    textRect->anchorMax = glm::vec2(1);
    textRect->sizeDelta = glm::vec2(0);
    auto* text = textObject->AddComponent<Text>();
    text->text = s.text;
    text->font = s.font;
    text->fontSize = s.fontSize;
    text->color = s.color;
    text->alignment = TextAlignment::MiddleCenter;
    text->wrap = false;
    text->raycastTarget = s.raycastTarget;
    root->SetActive(true);
    label.canvas = root;
    label.text = text;
    return label;
}

}  // namespace engine
