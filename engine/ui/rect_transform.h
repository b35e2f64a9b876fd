// RectTransform: the UI rectangle of an object, kept beside its Transform. Anchors pick a
// point or an area of the parent's rectangle (0..1 per axis), the pivot is the point of
// this rectangle that sits at the anchored position, and sizeDelta is the size beyond the
// anchored area (the full size when both anchors are one point).
//
// The Transform stays the truth for where the object is: its local position is the pivot
// relative to the parent's pivot, in the parent's units, so tweens, SetPosition and
// screen-space world positions (pixels) all work on UI objects as on any other. The layout
// pass keeps the anchored position when the parent's size changes (a window resize, a
// content fitter): it shifts the local position by the move of the anchor point. A new
// rectangle whose Transform has not been moved starts at anchored position (0, 0).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Mask;
class RectTransform;

// What a UI element carries beside its rectangle, found in one scan of its components and
// scanned again when their number changes (the layout, raycast and draw walks read it on
// every element, so they never search component lists).
struct UiParts {
    Ref<Graphic> graphic;  // the first one
    Ref<Mask> mask;
    Ref<CanvasGroup> group;
    Ref<LayoutGroup> layout;
    Ref<ContentSizeFitter> fitter;
    Ref<LayoutElement> element;
    size_t componentCount = static_cast<size_t>(-1);
};

// The scene-data face of RectTransform::AnchoredPosition (see the codec below).
class AnchoredPositionField {
  public:
    explicit AnchoredPositionField(RectTransform* owner) : _owner(owner) {}
    AnchoredPositionField(const AnchoredPositionField&) = delete;
    AnchoredPositionField& operator=(const AnchoredPositionField&) = delete;
    RectTransform& Owner() const { return *_owner; }

  private:
    RectTransform* _owner;
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};

    RectTransform() = default;

    // The pivot relative to the anchor point, in the parent's units.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);

    glm::vec2 Size() const;
    // This rectangle in its own local units, the pivot at the origin.
    UiRect Rect() const;
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Corners in world units (screen pixels on a screen-space canvas, metres on a
    // world-space one): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 (&corners)[4]) const;
    // The axis-aligned screen rectangle around the corners (on a world-space canvas, as the
    // main camera sees them).
    UiRect ScreenRect() const;
    // The screen point in local units; on a world-space canvas, where the main camera's ray
    // through it meets this rectangle's plane.
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    // Screen-space canvases only: the layout's screen pixels.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // A point on (or near) this rectangle's plane, in world units, inside the rectangle.
    bool ContainsWorldPoint(glm::vec3 worldPoint) const;
    // True when the root canvas above (or on) this object is a world-space one.
    bool InWorldCanvas() const;

    RectTransform* ParentRect() const;
    const UiParts& Parts() const;

    // Layout pass: the parent's size and pivot as they are now.
    void ApplyParent(glm::vec2 parentSize, glm::vec2 parentPivot);
    // Layout groups place children directly: anchors, size and anchored position at once.
    void Place(glm::vec2 newAnchorMin, glm::vec2 newAnchorMax, glm::vec2 newSizeDelta,
               glm::vec2 anchoredPosition);

    static void Reflect(Reflector<RectTransform>& r) {
        r.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("sizeDelta", &RectTransform::sizeDelta)
            .Field("anchoredPosition", &RectTransform::_anchoredPositionField);
    }

  private:
    friend struct FieldCodec<AnchoredPositionField>;
    void EnsureParent() const;
    glm::vec2 AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const;
    // Size as it would be now, found up the parents (before any layout pass has run).
    glm::vec2 SizeNow() const;

    AnchoredPositionField _anchoredPositionField{this};
    mutable UiParts _parts;
    mutable glm::vec2 _parentSize{0};
    mutable glm::vec2 _parentPivot{0.5f};
    mutable glm::vec2 _anchorRef{0};  // the anchor point relative to the parent's pivot
    mutable bool _parentKnown = false;
};

// Loads into SetAnchoredPosition, dumps AnchoredPosition(); a copy carries the layout
// state along with the Transform's local position (which Instantiate copies itself).
template <>
struct FieldCodec<AnchoredPositionField> {
    static void Load(AnchoredPositionField& v, const Json& j, LoadContext& c, std::string_view f);
    static Json Dump(const AnchoredPositionField& v);
    static void Copy(AnchoredPositionField& d, const AnchoredPositionField& s, CloneContext&);
};

// The RectTransform of OBJECT, or nullptr.
RectTransform* RectOf(const GameObject& object);

}  // namespace engine
