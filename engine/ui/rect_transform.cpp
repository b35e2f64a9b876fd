// RectTransform: anchored position over the Transform's local position, sizes from the
// parent's rectangle, screen corners and the pointer-to-local mapping.
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Works out a UI rectangle from its parent's size and pivot while the Transform's local position
// stays the stored position. The anchored position is derived from it by subtracting _anchorRef,
// the anchor point relative to the parent's pivot. EnsureParent fills the cached parent values on
// first use, looking up the tree for sizes, and ApplyParent brings in later changes, so code that
// needs the cache calls EnsureParent first. Screen queries start from the world corners or the
// inverse transform, and on a world-space canvas also pass through the UI system's projection.
CQ_REGISTER_COMPONENT(RectTransform)

RectTransform* RectOf(const GameObject& object) {
    // Exact type only: the type is final, so no cast search is needed when it is absent.
    const TypeInfo* type = &TypeOf<RectTransform>();
    for (const auto& component : object.Components())
        if (&component->Type() == type)
            return static_cast<RectTransform*>(component.get());
    return nullptr;
}

// The cached count starts at the largest size_t, which no real list reaches, so the first call
// scans.
const UiParts& RectTransform::Parts() const {
    const auto& components = gameObject->Components();
    if (_parts.componentCount == components.size())
        return _parts;
    // Cleared first so that a part whose component is gone does not linger.
    _parts = UiParts{};
    _parts.componentCount = components.size();
    for (const auto& component : components) {
        Component* c = component.get();
        // The first match in component order wins, enabled or not; readers check that themselves.
        // The casts also find classes derived from Graphic or LayoutGroup.
        if (!_parts.graphic)
            if (auto* graphic = dynamic_cast<Graphic*>(c))
                _parts.graphic = graphic;
        if (!_parts.mask)
            if (auto* mask = dynamic_cast<Mask*>(c))
                _parts.mask = mask;
        if (!_parts.group)
            if (auto* group = dynamic_cast<CanvasGroup*>(c))
                _parts.group = group;
        if (!_parts.layout)
            if (auto* layout = dynamic_cast<LayoutGroup*>(c))
                _parts.layout = layout;
        if (!_parts.fitter)
            if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c))
                _parts.fitter = fitter;
        if (!_parts.element)
            if (auto* element = dynamic_cast<LayoutElement*>(c))
                _parts.element = element;
    }
    return _parts;
}

// Looks at the direct parent only: a plain object in between gives nullptr even if a rectangle
// sits higher up.
RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = gameObject->Parent();
    return parent != nullptr ? RectOf(*parent) : nullptr;
}

glm::vec2 RectTransform::AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const {
    glm::vec2 parentMin = -parentPivot * parentSize;
    // With anchors apart, the reference lies between them in proportion to the pivot. For a 200 by
    // 100 parent with a centre pivot, both anchors at (0, 1) give (-100, 50), its top-left corner.
    glm::vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentMin + parentSize * anchorPoint;
}

// Recurses up to a root canvas, or to an object whose parent has no rectangle; that parent counts
// as size zero, leaving just sizeDelta. It neither reads nor fills the cached parent values.
glm::vec2 RectTransform::SizeNow() const {
    if (const Canvas* canvas = gameObject->GetComponent<Canvas>(); canvas && canvas->IsRoot())
        return canvas->CanvasSize();
    RectTransform* parent = ParentRect();
    glm::vec2 parentSize = parent != nullptr ? parent->SizeNow() : glm::vec2(0);
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

// Const, yet it can write the Transform as well as the mutable cache, so even a first read of the
// size may move the object.
void RectTransform::EnsureParent() const {
    if (_parentKnown)
        return;
    RectTransform* parent = ParentRect();
    _parentSize = parent != nullptr ? parent->SizeNow() : glm::vec2(0);
    _parentPivot = parent != nullptr ? parent->pivot : glm::vec2(0.5f);
    _anchorRef = AnchorReference(_parentSize, _parentPivot);
    _parentKnown = true;
    // A rectangle whose Transform was never moved starts at anchored position zero, as a
    // fresh one in scene data expects (the anchor point, not the parent's pivot).
    glm::vec3 local = transform->LocalPosition();
    // Exactly (0, 0) is taken to mean never moved. Under the top-left corner of a centred 200 by
    // 100 parent, such a child goes to (-100, 50), which reads back as anchored position zero.
    if (local.x == 0 && local.y == 0 && _anchorRef != glm::vec2(0))
        transform->SetLocalPosition({_anchorRef.x, _anchorRef.y, local.z});
}

void RectTransform::ApplyParent(glm::vec2 parentSize, glm::vec2 parentPivot) {
    // The old reference must exist before the new one is compared with it.
    EnsureParent();
    glm::vec2 reference = AnchorReference(parentSize, parentPivot);
    // Moving the local position by the same amount as the reference keeps the anchored position.
    // If a centred parent grows from 200 to 300 wide, the reference of a right-edge anchor goes
    // from 100 to 150, and a child at 90 moves to 140, still 10 short of the edge. With no change
    // the Transform is not written.
    if (reference != _anchorRef) {
        glm::vec3 local = transform->LocalPosition();
        local.x += reference.x - _anchorRef.x;
        local.y += reference.y - _anchorRef.y;
        transform->SetLocalPosition(local);
    }
    _anchorRef = reference;
    _parentSize = parentSize;
    _parentPivot = parentPivot;
}

void RectTransform::Place(glm::vec2 newAnchorMin, glm::vec2 newAnchorMax, glm::vec2 newSizeDelta,
                          glm::vec2 anchoredPosition) {
    EnsureParent();
    anchorMin = newAnchorMin;
    anchorMax = newAnchorMax;
    sizeDelta = newSizeDelta;
    // The reference depends on the anchors just set, and SetAnchoredPosition adds it, so it has to
    // be refreshed in between.
    _anchorRef = AnchorReference(_parentSize, _parentPivot);
    SetAnchoredPosition(anchoredPosition);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    EnsureParent();
    glm::vec3 local = transform->LocalPosition();
    return glm::vec2(local.x, local.y) - _anchorRef;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    EnsureParent();
    glm::vec3 local = transform->LocalPosition();
    glm::vec2 wanted = value + _anchorRef;
    // Setting the same position again, as a repeated layout does, leaves the Transform untouched.
    if (local.x != wanted.x || local.y != wanted.y)
        transform->SetLocalPosition({wanted.x, wanted.y, local.z});
}

glm::vec2 RectTransform::Size() const {
    // A root canvas's rectangle is kept at the screen's size by the canvas itself.
    EnsureParent();
    // Uses the cached parent size, so a stretched rectangle follows a resized parent once
    // ApplyParent has run. Anchors 0 to 1 in an 800 wide parent with sizeDelta -20 give 780.
    return (anchorMax - anchorMin) * _parentSize + sizeDelta;
}

UiRect RectTransform::Rect() const {
    glm::vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    EnsureParent();
    int i = axis == RectAxis::Horizontal ? 0 : 1;
    // Size() solved for sizeDelta: a width of 250 stretched across a 300 wide parent stores -50.
    // The position is untouched, so the rectangle grows or shrinks around its pivot.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * _parentSize[i];
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) const {
    UiRect r = Rect();
    const glm::mat4& m = transform->LocalToWorldMatrix();
    corners[0] = glm::vec3(m * glm::vec4(r.x, r.y, 0, 1));
    corners[1] = glm::vec3(m * glm::vec4(r.x, r.y + r.height, 0, 1));
    corners[2] = glm::vec3(m * glm::vec4(r.x + r.width, r.y + r.height, 0, 1));
    corners[3] = glm::vec3(m * glm::vec4(r.x + r.width, r.y, 0, 1));
}

bool RectTransform::InWorldCanvas() const {
    const Canvas* root = nullptr;
    // Runs to the top without stopping early, so the topmost canvas decides and nested ones are
    // overridden. With no canvas at all the answer is false.
    for (GameObject* node = gameObject; node != nullptr; node = node->Parent())
        if (const Canvas* canvas = node->GetComponent<Canvas>())
            root = canvas;
    return root != nullptr && root->InWorld();
}

UiRect RectTransform::ScreenRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    if (InWorldCanvas()) {
        if (const ScreenProjection* projection = UiSystem::Of(GetEngine()).Projection())
            for (glm::vec3& corner : c)
                corner = projection->WorldToScreenPoint(corner);
    }
    // Taking minima and maxima over all four corners keeps width and height from going negative
    // when the element is rotated or flipped.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const glm::vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    // On a screen-space canvas world units are pixels, so the screen point is already a world
    // point at z 0.
    glm::vec3 point(screenPoint, 0);
    if (InWorldCanvas()) {
        const ScreenProjection* projection = UiSystem::Of(GetEngine()).Projection();
        if (projection == nullptr)
            return glm::vec2(0);
        ScreenRay ray = projection->ScreenPointToRay(screenPoint);
        glm::vec3 normal = transform->Forward();
        float along = glm::dot(ray.direction, normal);
        // The distance below is divided by this value, which nears zero as the ray runs parallel
        // to the plane.
        if (std::abs(along) < 1e-6f)
            return glm::vec2(0);  // seen edge on: no point of the plane under the pointer
        // Finds where the ray meets the plane through the pivot: from the origin along (0, 0, 1),
        // a facing plane at z 5 is met at distance 5 / 1 = 5.
        point = ray.origin +
                ray.direction * (glm::dot(transform->Position() - ray.origin, normal) / along);
    }
    glm::vec3 local = transform->InverseTransformPoint(point);
    return {local.x, local.y};
}

bool RectTransform::ContainsWorldPoint(glm::vec3 worldPoint) const {
    // Local z is dropped, so a point slightly off the plane is judged by its position straight
    // above or below it.
    glm::vec3 local = transform->InverseTransformPoint(worldPoint);
    return Rect().Contains({local.x, local.y});
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    // The surrounding box rejects most misses cheaply, before any inverse transform is needed.
    if (!ScreenRect().Contains(screenPoint))
        return false;
    const glm::mat4& m = transform->LocalToWorldMatrix();
    // These are the y part of the local x axis and the x part of the local y axis; a turn of 30
    // degrees makes them non-zero. The box then has corners outside the element, which the local
    // test below sorts out.
    if (m[0].y == 0 && m[1].x == 0)
        return true;  // not rotated: the screen rectangle is the element
    return Rect().Contains(ScreenToLocal(screenPoint));
}

void FieldCodec<AnchoredPositionField>::Load(AnchoredPositionField& v, const Json& j,
                                             LoadContext& c, std::string_view f) {
    glm::vec2 value{0};
    float values[2];
    // If the two numbers cannot be loaded, the position stays as it was.
    if (LoadFloats(j, values, 2, c, f)) {
        value = {values[0], values[1]};
        v.Owner().SetAnchoredPosition(value);
    }
}

Json FieldCodec<AnchoredPositionField>::Dump(const AnchoredPositionField& v) {
    return FieldCodec<glm::vec2>::Dump(v.Owner().AnchoredPosition());
}

void FieldCodec<AnchoredPositionField>::Copy(AnchoredPositionField& d,
                                             const AnchoredPositionField& s, CloneContext&) {
    // A rect never laid out (a prefab's template) is copied as it is: its anchors are
    // worked out under the parent it gets, as they would be for a fresh build.
    RectTransform& to = d.Owner();
    const RectTransform& from = s.Owner();
    // These four values belong together: _parentKnown set beside a default _anchorRef would throw
    // the anchored position off by the whole anchor offset. Under a different parent, the next
    // ApplyParent shifts the copy starting from this reference.
    to._parentSize = from._parentSize;
    to._parentPivot = from._parentPivot;
    to._anchorRef = from._anchorRef;
    to._parentKnown = from._parentKnown;
}

}  // namespace engine
