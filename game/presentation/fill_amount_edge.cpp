// The marker on a filled bar's edge.
#include "game/presentation/fill_amount_edge.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"

namespace game {

// A bar that is not there or not a horizontal fill has no edge to follow: said once, and
// the marker is left alone rather than placed by a wrong rule every frame.
void FillAmountEdge::Start() {
    std::string problem;
    if (!lProgress)
        problem = "lProgress names no image; set it to the filled bar";
    else if (!indicator)
        problem = "indicator names no rectangle; set it to the marker";
    else if (lProgress->type != engine::ImageType::Filled ||
             lProgress->fillMethod != engine::FillMethod::Horizontal)
        problem = "lProgress '" + lProgress->gameObject->Path() +
                  "' is not a horizontally filled image; set its imageType to Filled and its "
                  "fillMethod to Horizontal";
    else if (auto* rect = lProgress->GetComponent<engine::RectTransform>())
        _barRect = rect;
    else
        problem = "lProgress '" + lProgress->gameObject->Path() + "' has no RectTransform";
    if (!problem.empty()) {
        Debug::LogError("FillAmountEdge on '" + gameObject->Path() + "': " + problem);
        SetEnabled(false);
    }
}

void FillAmountEdge::Update() {
    engine::Image* bar = lProgress.Get();
    engine::RectTransform* marker = indicator.Get();
    engine::RectTransform* barRect = _barRect.Get();
    if (bar == nullptr || marker == nullptr || barRect == nullptr)
        return;  // destroyed since Start
    float width = barRect->Rect().width;
    glm::vec2 position = marker->AnchoredPosition();
    position.x = width * bar->FillAmount() - width * 0.5f;
    marker->SetAnchoredPosition(position);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::FillAmountEdge)
