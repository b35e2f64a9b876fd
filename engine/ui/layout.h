// Automatic layout: vertical, horizontal and grid groups place their children; a content
// size fitter sizes an element to what its content asks for (a scroll view's list that
// grows with its cards); a layout element states a child's own preferred size or takes it
// out of the layout. Runs in the UI system's layout pass, parents before children.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/text.h"

namespace engine {

class RectTransform;
class UiSystem;

class LayoutElement final : public Behaviour {
  public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // negative: none
    float preferredHeight = -1;

    static void Reflect(Reflector<LayoutElement>& r) {
        r.Field("ignoreLayout", &LayoutElement::ignoreLayout)
            .Field("preferredWidth", &LayoutElement::preferredWidth)
            .Field("preferredHeight", &LayoutElement::preferredHeight);
    }
};

class LayoutGroup : public Behaviour {
  public:
    glm::vec4 padding{0};  // left, right, top, bottom
    TextAlignment childAlignment = TextAlignment::UpperLeft;

    // What the children take with padding.
    virtual glm::vec2 PreferredSize(UiSystem& ui, RectTransform& self) = 0;
    // Places the children inside SELF's rectangle.
    virtual void Arrange(UiSystem& ui, RectTransform& self) = 0;

    static void Reflect(Reflector<LayoutGroup>& r) {
        r.Field("padding", &LayoutGroup::padding)
            .Field("childAlignment", &LayoutGroup::childAlignment);
    }

  protected:
    // Where a block of SIZE sits in AVAILABLE space along one axis (0 start .. 1 end).
    glm::vec2 AlignmentFactors() const;
};

// Children one after another: top to bottom (vertical) or left to right (horizontal).
class LinearLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false;  // set children's widths (else they keep their own)
    bool childControlHeight = false;
    bool childForceExpandWidth = false;  // controlled children share the spare room
    bool childForceExpandHeight = false;

    glm::vec2 PreferredSize(UiSystem& ui, RectTransform& self) override;
    void Arrange(UiSystem& ui, RectTransform& self) override;

    static void Reflect(Reflector<LinearLayoutGroup>& r) {
        r.Inherit<LayoutGroup>()
            .Field("spacing", &LinearLayoutGroup::spacing)
            .Field("childControlWidth", &LinearLayoutGroup::childControlWidth)
            .Field("childControlHeight", &LinearLayoutGroup::childControlHeight)
            .Field("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth)
            .Field("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
    }

  protected:
    explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}

  private:
    bool _vertical;
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
    static void Reflect(Reflector<VerticalLayoutGroup>& r) { r.Inherit<LinearLayoutGroup>(); }
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
    static void Reflect(Reflector<HorizontalLayoutGroup>& r) { r.Inherit<LinearLayoutGroup>(); }
};

enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

// Cells of one size, row by row from the upper left.
class GridLayoutGroup final : public LayoutGroup {
  public:
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    glm::vec2 PreferredSize(UiSystem& ui, RectTransform& self) override;
    void Arrange(UiSystem& ui, RectTransform& self) override;
    // Columns and rows for COUNT children in WIDTH.
    glm::ivec2 GridShape(int count, float width) const;

    static void Reflect(Reflector<GridLayoutGroup>& r);
};

enum class FitMode : uint8_t { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Behaviour {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void Reflect(Reflector<ContentSizeFitter>& r);
};

// The size RECT asks for: its layout element, else its layout group, else its graphic's
// content, else its current size (per axis).
glm::vec2 PreferredSizeOf(UiSystem& ui, RectTransform& rect);
// Layout pass step for one element: fit its size, then place its children.
void RunLayoutOn(UiSystem& ui, RectTransform& rect);

}  // namespace engine

template <>
struct engine::EnumNames<engine::GridConstraint> {
    static constexpr std::pair<engine::GridConstraint, const char*> values[] = {
        {engine::GridConstraint::Flexible, "Flexible"},
        {engine::GridConstraint::FixedColumnCount, "FixedColumnCount"},
        {engine::GridConstraint::FixedRowCount, "FixedRowCount"}};
};
template <>
struct engine::EnumNames<engine::FitMode> {
    static constexpr std::pair<engine::FitMode, const char*> values[] = {
        {engine::FitMode::Unconstrained, "Unconstrained"},
        {engine::FitMode::PreferredSize, "PreferredSize"}};
};

inline void engine::GridLayoutGroup::Reflect(Reflector<GridLayoutGroup>& r) {
    r.Inherit<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
inline void engine::ContentSizeFitter::Reflect(Reflector<ContentSizeFitter>& r) {
    r.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}
