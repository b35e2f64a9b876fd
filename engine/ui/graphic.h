// Graphic: a UI element that draws into its rectangle (images, texts) and, when it is a
// raycast target, catches pointers there. Its colour is multiplied by a tint that
// selectables set for their transitions and by the alpha of the canvas groups above.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;
class UiSystem;

struct GraphicDraw {
    UiDrawList& list;
    UiSystem& ui;
    glm::mat3 toScreen;  // local units -> screen pixels
    UiRect rect;         // the local rectangle
    float alpha;         // from canvas groups
};

class Graphic : public Behaviour {
  public:
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Multiplies color; selectables fade it between their state colours.
    glm::vec4 tint{1, 1, 1, 1};

    glm::vec4 DrawColor(float groupAlpha) const {
        glm::vec4 c = color * tint;
        c.a *= groupAlpha;
        return c;
    }

    virtual void Draw(GraphicDraw& draw) = 0;
    // Layout pass hook, after this object's rectangle is known (text fitting).
    virtual void OnLayout(UiSystem& /*ui*/, const RectTransform& /*rect*/) {}
    // The size the content asks for (layout groups, content fitters); negative = none.
    virtual glm::vec2 PreferredSize(UiSystem& /*ui*/, float /*maxWidth*/) { return {-1, -1}; }
    void Awake() override;

    static void Reflect(Reflector<Graphic>& r) {
        r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace engine
