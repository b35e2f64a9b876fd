// The UI system: canvas registry, layout pass, raycasts and the draw list.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

UiSystem& UiSystem::Of(Engine& engine) {
    return engine.GetOrAddModule<UiSystem>();
}

UiSystem::UiSystem() {
    _canvases.reserve(16);
}

UiSystem::~UiSystem() = default;

void UiSystem::SetTextMeasurer(TextMeasurer* measurer) {
    _measurer = measurer != nullptr ? measurer : &_approximate;
}

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end())
        _canvases.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
}

void UiSystem::SortCanvases() {
    // Insertion sort: stable, in place, and the list is nearly always sorted already.
    for (size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* moving = _canvases[i];
        size_t j = i;
        while (j > 0 && _canvases[j - 1]->sortOrder > moving->sortOrder) {
            _canvases[j] = _canvases[j - 1];
            --j;
        }
        _canvases[j] = moving;
    }
}

namespace {

template <class T>
T* Live(const Ref<T>& part) {
    T* found = part.Get();
    return found != nullptr && found->IsActiveAndEnabled() ? found : nullptr;
}

GroupState Apply(const UiParts& parts, GroupState state) {
    if (CanvasGroup* group = Live(parts.group))
        return group->Apply(state);
    return state;
}

glm::mat3 ToScreen(const Transform& transform) {
    const glm::mat4& m = transform.LocalToWorldMatrix();
    return glm::mat3(glm::vec3(m[0].x, m[0].y, 0), glm::vec3(m[1].x, m[1].y, 0),
                     glm::vec3(m[3].x, m[3].y, 1));
}

}  // namespace

void UiSystem::LayoutTree(RectTransform& rect) {
    RunLayoutOn(*this, rect);
    if (Graphic* graphic = Live(rect.Parts().graphic))
        graphic->OnLayout(*this, rect);
    glm::vec2 size = rect.Size();
    for (const auto& child : rect.gameObject->Children()) {
        if (child->IsDestroyed() || !child->ActiveInHierarchy())
            continue;
        if (RectTransform* childRect = RectOf(*child)) {
            childRect->ApplyParent(size, rect.pivot);
            LayoutTree(*childRect);
        }
    }
}

void UiSystem::UpdateLayout() {
    SortCanvases();
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsRoot())
            continue;
        canvas->FitScreen();
        if (RectTransform* rect = RectOf(*canvas->gameObject))
            LayoutTree(*rect);
    }
}

bool UiSystem::RaycastTree(GameObject& object, glm::vec2 point, GroupState above,
                           UiHit* hit) const {
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return false;
    RectTransform* rect = RectOf(object);
    if (rect == nullptr)
        return false;
    const UiParts& parts = rect->Parts();
    GroupState state = Apply(parts, above);
    bool inside = rect->ContainsScreenPoint(point);
    if (Live(parts.mask) != nullptr && !inside)
        return false;  // nothing clipped away can be hit
    const auto& children = object.Children();
    for (size_t i = children.size(); i-- > 0;)
        if (RaycastTree(*children[i], point, state, hit))
            return true;
    if (!state.blocksRaycasts || !inside)
        return false;
    Graphic* graphic = Live(parts.graphic);
    if (graphic == nullptr || !graphic->raycastTarget)
        return false;
    hit->graphic = graphic;
    hit->object = &object;
    return true;
}

bool UiSystem::Raycast(glm::vec2 screenPoint, UiHit* hit) const {
    for (size_t i = _canvases.size(); i-- > 0;) {
        Canvas* canvas = _canvases[i];
        if (!canvas->IsRoot())
            continue;
        // A canvas over a camera's view is not there outside that view.
        if (canvas->FollowsCamera() && !canvas->ScreenArea().Contains(screenPoint))
            continue;
        if (RaycastTree(*canvas->gameObject, screenPoint, GroupState{}, hit))
            return true;
    }
    return false;
}

void UiSystem::DrawTree(GameObject& object, GroupState above, UiRect clip, bool clipped) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return;
    RectTransform* rect = RectOf(object);
    if (rect == nullptr)
        return;
    const UiParts& parts = rect->Parts();
    GroupState state = Apply(parts, above);
    if (state.alpha <= 0)
        return;
    Mask* mask = Live(parts.mask);
    if (Graphic* graphic = Live(parts.graphic);
        graphic && (mask == nullptr || mask->showMaskGraphic)) {
        GraphicDraw draw{_drawList, *this, ToScreen(*object.transform), rect->Rect(), state.alpha};
        graphic->Draw(draw);
    }
    if (mask != nullptr) {
        UiRect area = rect->ScreenRect();
        clip = clipped ? clip.Intersect(area) : area;
        clipped = true;
        _drawList.Add(UiDrawKind::PushClip).rect = clip;
    }
    for (const auto& child : object.Children())
        DrawTree(*child, state, clip, clipped);
    if (mask != nullptr)
        _drawList.Add(UiDrawKind::PopClip);
}

void UiSystem::BuildDrawList() {
    _drawList.Clear();
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsRoot())
            continue;
        if (canvas->FollowsCamera()) {
            // Clipped to the camera's view, as the camera's own picture is.
            UiRect area = canvas->ScreenArea();
            _drawList.Add(UiDrawKind::PushClip).rect = area;
            DrawTree(*canvas->gameObject, GroupState{}, area, true);
            _drawList.Add(UiDrawKind::PopClip);
        } else {
            DrawTree(*canvas->gameObject, GroupState{}, UiRect{}, false);
        }
    }
}

void UiSystem::OnFrameStart() {
    UpdateLayout();
    _events.Process(GetEngine().input);
}

void UiSystem::PrepareDrawList() {
    if (_drawListFresh)
        return;
    UpdateLayout();
    BuildDrawList();
    _drawListFresh = _inRenderHooks;
}

void UiSystem::OnLateUpdate() {
    // Every module's late update has run (or runs before any render hook): from here to
    // the frame's end only render hooks come, and what they lay out stays put.
    _inRenderHooks = true;
}

void UiSystem::OnRender() {
    PrepareDrawList();
}

void UiSystem::OnEndFrame() {
    _inRenderHooks = false;
    _drawListFresh = false;
}

}  // namespace engine
