// The UI system: canvas registry, layout pass, raycasts and the draw list.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_projection.h"

namespace engine {

// Keeps the registered canvases and walks their object trees for three jobs: layout, raycasts and
// draw lists. UpdateLayout sorts the canvases and sizes each tree from parent to child;
// BuildDrawList and the raycasts then rely on that order and those rectangles. Drawing goes
// parents first and raycasts go the opposite way, so the thing drawn last is the first to be hit.
// Group state passes down both walks by value, while screen and world canvases differ in the
// probe, the matrix and the list they use. The frame hooks decide when a finished draw list may be
// reused.
UiSystem& UiSystem::Of(Engine& engine) {
    return engine.GetOrAddModule<UiSystem>();
}

UiSystem::UiSystem() {
    _canvases.reserve(16);
}

UiSystem::~UiSystem() = default;

// Null selects the built-in measurer, so _measurer is never null and Measurer() can dereference it
// without a check. The caller keeps a custom measurer alive for as long as it is set.
void UiSystem::SetTextMeasurer(TextMeasurer* measurer) {
    _measurer = measurer != nullptr ? measurer : &_approximate;
}

// Registering twice has no effect; a duplicate entry would be laid out and drawn twice. The new
// canvas goes to the end and takes its sorted place at the next UpdateLayout.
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
        // The strict comparison leaves canvases of equal order as they were registered. With
        // orders 0, 5, 3 the 5 moves one place right and the 3 lands at index 1.
        while (j > 0 && _canvases[j - 1]->sortOrder > moving->sortOrder) {
            _canvases[j] = _canvases[j - 1];
            --j;
        }
        _canvases[j] = moving;
    }
}

namespace {

// Treats a part that is unset, inactive or disabled as absent, so callers need only one null
// check.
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

// Keeps the x and y of the two in-plane axes and of the translation in column 3, and drops depth.
// The last column's 1 makes the translation apply to points given as (x, y, 1).
glm::mat3 Flatten(const glm::mat4& m) {
    return glm::mat3(glm::vec3(m[0].x, m[0].y, 0), glm::vec3(m[1].x, m[1].y, 0),
                     glm::vec3(m[3].x, m[3].y, 1));
}

// Local units -> screen pixels (screen canvases) or the world canvas's plane units.
glm::mat3 ToCanvas(const Transform& transform, const glm::mat4* planeFromWorld) {
    if (planeFromWorld == nullptr)
        return Flatten(transform.LocalToWorldMatrix());
    return Flatten(*planeFromWorld * transform.LocalToWorldMatrix());
}

UiRect BoundsOf(const glm::mat3& m, const UiRect& r) {
    glm::vec2 lo(0), hi(0);
    // Bit 0 of i picks the right edge and bit 1 the top, so 0 to 3 visit all four corners. Each is
    // needed once there is rotation: a 2 by 2 square centred on the origin and turned 45 degrees
    // spans about -1.41 to 1.41 on both axes.
    for (int i = 0; i < 4; ++i) {
        glm::vec2 local(i & 1 ? r.x + r.width : r.x, i & 2 ? r.y + r.height : r.y);
        glm::vec2 p = glm::vec2(m * glm::vec3(local, 1));
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// True when A is on top of B (both world-space hits).
bool Above(const UiHit& a, int sortA, const UiHit& b, int sortB) {
    // Canvases that ignore depth beat depth-tested ones at any distance. Between two of them sort
    // order comes first, so order 5 at 10 m beats order 1 at 2 m; between two depth-tested ones
    // the nearer wins and sort order only breaks ties.
    if (a.depthTested != b.depthTested)
        return !a.depthTested;
    if (!a.depthTested && sortA != sortB)
        return sortA > sortB;
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return sortA > sortB;
}

}  // namespace

// Where a raycast looks: a screen point, or a world point on a world canvas's plane.
struct UiProbe {
    glm::vec2 screen{0};
    glm::vec3 world{0};
    bool inWorld = false;

    bool Inside(const RectTransform& rect) const {
        return inWorld ? rect.ContainsWorldPoint(world) : rect.ContainsScreenPoint(screen);
    }
};

void UiSystem::LayoutTree(RectTransform& rect) {
    RunLayoutOn(*this, rect);
    if (Graphic* graphic = Live(rect.Parts().graphic))
        graphic->OnLayout(*this, rect);
    // Read after the object's own layout and graphic have run, so that a size they change reaches
    // the children.
    glm::vec2 size = rect.Size();
    for (const auto& child : rect.gameObject->Children()) {
        if (child->IsDestroyed() || !child->ActiveInHierarchy())
            continue;
        // A child without a rect transform ends the walk there: nothing below it is laid out, and
        // the raycast and draw walks stop at such objects too.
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
        // The root must fit the screen before its tree is laid out, since each child takes its
        // parent's size.
        canvas->FitScreen();
        if (RectTransform* rect = RectOf(*canvas->gameObject))
            LayoutTree(*rect);
    }
}

bool UiSystem::RaycastTree(GameObject& object, const UiProbe& probe, GroupState above,
                           UiHit* hit) const {
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return false;
    RectTransform* rect = RectOf(object);
    if (rect == nullptr)
        return false;
    const UiParts& parts = rect->Parts();
    GroupState state = Apply(parts, above);
    bool inside = probe.Inside(*rect);
    if (Live(parts.mask) != nullptr && !inside)
        return false;  // nothing clipped away can be hit
    const auto& children = object.Children();
    // Later children are drawn over earlier ones, and children over their parent, so the walk
    // tries the last child first and this object last. Children are tried even when the point is
    // outside this rectangle, because only a mask confines them.
    for (size_t i = children.size(); i-- > 0;)
        if (RaycastTree(*children[i], probe, state, hit))
            return true;
    // Checked after the children, which have already applied their own groups to the inherited
    // state.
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
    UiProbe probe;
    probe.screen = screenPoint;
    // The list is in ascending sort order, so going backwards meets the topmost canvas first and
    // the first hit is final.
    for (size_t i = _canvases.size(); i-- > 0;) {
        Canvas* canvas = _canvases[i];
        if (!canvas->IsRoot() || canvas->InWorld())
            continue;
        // A canvas over a camera's view is not there outside that view.
        if (canvas->FollowsCamera() && !canvas->ScreenArea().Contains(screenPoint))
            continue;
        if (RaycastTree(*canvas->gameObject, probe, GroupState{}, hit))
            return true;
    }
    return RaycastWorld(screenPoint, hit);
}

bool UiSystem::RaycastWorld(glm::vec2 screenPoint, UiHit* hit) const {
    if (_projection == nullptr)
        return false;
    ScreenRay ray = _projection->ScreenPointToRay(screenPoint);
    bool found = false;
    int foundSort = 0;
    for (Canvas* canvas : _canvases) {
        if (!canvas->InWorld() || !canvas->IsRoot())
            continue;
        const Transform& plane = *canvas->transform;
        glm::vec3 normal = plane.Forward();
        float along = glm::dot(ray.direction, normal);
        if (std::abs(along) < 1e-6f)
            continue;  // seen edge on
        // Ray and plane intersection: with the plane 10 m away along its normal and along at 0.5,
        // the distance is 20. A normal facing the other way flips both signs, so either side of
        // the canvas can be hit.
        float distance = glm::dot(plane.Position() - ray.origin, normal) / along;
        if (!(distance > 0))
            continue;  // behind the camera
        UiProbe probe;
        probe.world = ray.origin + ray.direction * distance;
        probe.inWorld = true;
        UiHit candidate;
        candidate.inWorld = true;
        candidate.depthTested = !canvas->alwaysOnTop;
        candidate.distance = distance;
        if (!RaycastTree(*canvas->gameObject, probe, GroupState{}, &candidate))
            continue;
        // All world canvases are compared, since list order says nothing about distance. On a
        // complete tie the earlier canvas stays.
        if (!found || Above(candidate, canvas->sortOrder, *hit, foundSort)) {
            *hit = candidate;
            foundSort = canvas->sortOrder;
            found = true;
        }
    }
    return found;
}

void UiSystem::DrawTree(UiDrawList& list, GameObject& object, const glm::mat4* planeFromWorld,
                        GroupState above, UiRect clip, bool clipped) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return;
    RectTransform* rect = RectOf(object);
    if (rect == nullptr)
        return;
    const UiParts& parts = rect->Parts();
    GroupState state = Apply(parts, above);
    // A fully transparent state skips the whole subtree, not just this object's graphic.
    if (state.alpha <= 0)
        return;
    Mask* mask = Live(parts.mask);
    Graphic* graphic = Live(parts.graphic);
    bool drawsGraphic = graphic != nullptr && (mask == nullptr || mask->showMaskGraphic);
    if (!drawsGraphic && mask == nullptr && object.Children().empty())
        return;
    glm::mat3 toCanvas = ToCanvas(*object.transform, planeFromWorld);
    // Drawn before the object's own PushClip, so a mask's graphic is clipped by outer masks but
    // not by its own.
    if (drawsGraphic) {
        GraphicDraw draw{list, *this, toCanvas, rect->Rect(), state.alpha};
        graphic->Draw(draw);
    }
    if (mask != nullptr) {
        UiRect area = BoundsOf(toCanvas, rect->Rect());
        // Each PushClip carries the rectangle already cut by the outer ones: an outer clip over x
        // 0 to 100 and a mask over 60 to 140 give x 60, width 40.
        clip = clipped ? clip.Intersect(area) : area;
        clipped = true;
        list.Add(UiDrawKind::PushClip).rect = clip;
    }
    for (const auto& child : object.Children())
        DrawTree(list, *child, planeFromWorld, state, clip, clipped);
    // Nothing returns between the push and this pop, which keeps the two paired however the
    // children end.
    if (mask != nullptr)
        list.Add(UiDrawKind::PopClip);
}

void UiSystem::BuildDrawList() {
    _drawList.Clear();
    _worldDrawList.Clear();
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsRoot())
            continue;
        if (canvas->InWorld()) {
            const Transform& plane = *canvas->transform;
            glm::mat4 planeFromWorld = plane.WorldToLocalMatrix();
            UiWorldSection& section = _worldDrawList.AddSection();
            section.planeToWorld = plane.LocalToWorldMatrix();
            UiRect area = RectOf(*canvas->gameObject) != nullptr
                              ? RectOf(*canvas->gameObject)->Rect()
                              : UiRect{};
            // The rectangle's middle, not the transform's origin: a rectangle from x 0 to 4 has
            // its centre at local x 2.
            section.center = glm::vec3(section.planeToWorld * glm::vec4(area.Center(), 0, 1));
            section.layer = canvas->gameObject->Layer();
            section.sortOrder = canvas->sortOrder;
            section.alwaysOnTop = canvas->alwaysOnTop;
            DrawTree(_worldDrawList, *canvas->gameObject, &planeFromWorld, GroupState{}, UiRect{},
                     false);
            // Closes the section after its tree is drawn; until then endCommand equals
            // firstCommand and the range is empty.
            _worldDrawList.EndSection();
        } else if (canvas->FollowsCamera()) {
            // Clipped to the camera's view, as the camera's own picture is.
            UiRect area = canvas->ScreenArea();
            _drawList.Add(UiDrawKind::PushClip).rect = area;
            // Passing the view as the current clip makes masks inside the tree intersect with it
            // rather than replace it.
            DrawTree(_drawList, *canvas->gameObject, nullptr, GroupState{}, area, true);
            _drawList.Add(UiDrawKind::PopClip);
        } else {
            DrawTree(_drawList, *canvas->gameObject, nullptr, GroupState{}, UiRect{}, false);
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
    // Only a list built between late update and the frame's end counts as fresh. One built at
    // another time may be followed by more changes, so the next call builds again.
    _drawListFresh = _inRenderHooks;
}

void UiSystem::OnLateUpdate() {
    // Every module's late update has run (or runs before any render hook): from here to
    // the frame's end only render hooks come, and what they lay out stays put.
    _inRenderHooks = true;
}

void UiSystem::OnRender() {
    if (_drawListsEveryFrame)
        PrepareDrawList();
    else
        UpdateLayout();  // what the frame leaves laid out stays the same either way
}

// Both flags must drop here; a fresh flag left set would make the next frame's render hooks reuse
// this frame's drawing.
void UiSystem::OnEndFrame() {
    _inRenderHooks = false;
    _drawListFresh = false;
}

}  // namespace engine
