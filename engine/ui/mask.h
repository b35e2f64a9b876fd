// Mask: clips the element's children to its rectangle (on screen, axis-aligned), for
// drawing and for pointers alike. Scroll views put one on their viewport.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class Mask final : public Behaviour {
  public:
    bool showMaskGraphic = true;  // draw the graphic of the mask's own object

    static void Reflect(Reflector<Mask>& r) { r.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

}  // namespace engine
