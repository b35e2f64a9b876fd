// FillAmountEdge: keeps a marker on the moving edge of a horizontally filled bar. The bar
// is anchored at its centre, so the edge runs from -w/2 (empty) to +w/2 (full).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

class FillAmountEdge : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> lProgress;
    engine::Ref<engine::RectTransform> indicator;
    // Kept for the scenes that set them; the marker does not use them.
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::RectTransform> _rectTransform1;
    engine::Ref<engine::RectTransform> _rectTransform2;

    void Start() override;
    void Update() override;

    static void Reflect(engine::Reflector<FillAmountEdge>& r) {
        r.Field("lProgress", &FillAmountEdge::lProgress)
            .Field("indicator", &FillAmountEdge::indicator)
            .Field("_rectTransform", &FillAmountEdge::_rectTransform)
            .Field("_rectTransform1", &FillAmountEdge::_rectTransform1)
            .Field("_rectTransform2", &FillAmountEdge::_rectTransform2);
    }

  private:
    engine::Ref<engine::RectTransform> _barRect;  // lProgress's rectangle, found once
};

}  // namespace game
