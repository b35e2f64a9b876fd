// Layout groups and the content size fitter.
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Sizes UI elements to their content and lays their children out in a line or a grid. RunLayoutOn
// handles one element: a fitter may resize the rectangle first, then the layout group places the
// children inside the resulting size. Measuring goes through PreferredSizeOf, which asks the
// element's group, and a linear group asks PreferredSizeOf again for each child, so nested groups
// are measured recursively. Measuring and arranging walk the same filtered child list, so their
// counts and totals agree. The groups work from the top-left corner with y down, and PlaceChild
// turns that into anchors and an anchored position.
CQ_REGISTER_COMPONENT(LayoutElement)
CQ_REGISTER_COMPONENT(VerticalLayoutGroup)
CQ_REGISTER_COMPONENT(HorizontalLayoutGroup)
CQ_REGISTER_COMPONENT(GridLayoutGroup)
CQ_REGISTER_COMPONENT(ContentSizeFitter)

namespace {

// Gives nullptr for an empty, disabled or inactive part, so callers treat a switched-off component
// as if it were absent.
template <class T>
T* Live(const Ref<T>& part) {
    T* found = part.Get();
    return found != nullptr && found->IsActiveAndEnabled() ? found : nullptr;
}

// Calls VISIT(RectTransform&) for each child that takes part in SELF's layout.
template <class Visit>
void ForEachLayoutChild(RectTransform& self, Visit&& visit) {
    for (const auto& child : self.gameObject->Children()) {
        // Skipped children take no slot and no spacing, so the others close the gap.
        if (child->IsDestroyed() || !child->ActiveInHierarchy())
            continue;
        RectTransform* rect = RectOf(*child);
        if (rect == nullptr)
            continue;
        if (LayoutElement* element = Live(rect->Parts().element); element && element->ignoreLayout)
            continue;
        visit(*rect);
    }
}

// Places CHILD with its top-left corner at TOPLEFT (from the parent's top-left corner,
// x right, y down) and size SIZE.
void PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    // The y axis flips here: with a centre pivot, size (100, 40) and topLeft (10, 20), the
    // anchored position is (60, -40).
    glm::vec2 anchored(topLeft.x + child.pivot.x * size.x,
                       -topLeft.y - (1 - child.pivot.y) * size.y);
    // Both anchors are one point, so sizeDelta is the child's full size and any stretching it had
    // is replaced.
    child.Place({0, 1}, {0, 1}, size, anchored);
}

}  // namespace

glm::vec2 PreferredSizeOf(UiSystem& ui, RectTransform& rect) {
    glm::vec2 size = rect.Size();
    // A negative value marks an axis nobody has answered for; it falls back to the current size at
    // the end.
    glm::vec2 preferred(-1);
    const UiParts& parts = rect.Parts();
    if (LayoutGroup* group = Live(parts.layout))
        preferred = group->PreferredSize(ui, rect);
    else if (Graphic* graphic = Live(parts.graphic))
        preferred = graphic->PreferredSize(ui, size.x);
    // The element overrides each axis separately: a width of 200 with height -1 keeps the height
    // found above.
    if (LayoutElement* element = Live(parts.element)) {
        if (element->preferredWidth >= 0)
            preferred.x = element->preferredWidth;
        if (element->preferredHeight >= 0)
            preferred.y = element->preferredHeight;
    }
    return {preferred.x >= 0 ? preferred.x : size.x, preferred.y >= 0 ? preferred.y : size.y};
}

glm::vec2 LayoutGroup::AlignmentFactors() const {
    // Relies on the alignment values being numbered row by row in threes: index 5 gives (1, 0.5),
    // the right edge at middle height.
    int index = static_cast<int>(childAlignment);
    return {(index % 3) * 0.5f, (index / 3) * 0.5f};  // x: left..right, y: top..bottom
}

// Adds sizes up along the main axis and takes the largest across it. Two children 30 and 50 high
// with spacing 10 and padding 5 above and below ask for 100. An axis the group does not control
// counts the child's own size.
glm::vec2 LinearLayoutGroup::PreferredSize(UiSystem& ui, RectTransform& self) {
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    const bool controlMain = _vertical ? childControlHeight : childControlWidth;
    const bool controlCross = _vertical ? childControlWidth : childControlHeight;
    float total = 0, widest = 0;
    int count = 0;
    ForEachLayoutChild(self, [&](RectTransform& child) {
        glm::vec2 preferred = PreferredSizeOf(ui, child);
        glm::vec2 own = child.Size();
        total += controlMain ? preferred[main] : own[main];
        widest = std::max(widest, controlCross ? preferred[cross] : own[cross]);
        ++count;
    });
    // The clamp keeps an empty group from subtracting one spacing.
    total += spacing * std::max(0, count - 1);
    glm::vec2 out;
    out[main] = total + (_vertical ? padding.z + padding.w : padding.x + padding.y);
    out[cross] = widest + (_vertical ? padding.x + padding.y : padding.z + padding.w);
    return out;
}

void LinearLayoutGroup::Arrange(UiSystem& ui, RectTransform& self) {
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    const bool controlMain = _vertical ? childControlHeight : childControlWidth;
    const bool controlCross = _vertical ? childControlWidth : childControlHeight;
    const bool expandMain = _vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = _vertical ? childForceExpandWidth : childForceExpandHeight;
    glm::vec2 size = self.Size();
    // Inner box in "top-left, y down" coordinates.
    glm::vec2 start(padding.x, padding.z);
    glm::vec2 inner(std::max(0.0f, size.x - padding.x - padding.y),
                    std::max(0.0f, size.y - padding.z - padding.w));

    float total = 0;
    int count = 0;
    ForEachLayoutChild(self, [&](RectTransform& child) {
        total += controlMain ? PreferredSizeOf(ui, child)[main] : child.Size()[main];
        ++count;
    });
    // Also keeps the division by count below from dividing by zero.
    if (count == 0)
        return;
    total += spacing * (count - 1);
    // Negative when the children overflow; they then keep their sizes, start at the padding and
    // run past the far edge.
    float spare = inner[main] - total;
    // With 300 inside, two children of 100 and spacing 20, the spare 80 gives each child 40 more.
    float extraEach = (controlMain && expandMain && spare > 0) ? spare / count : 0;
    glm::vec2 align = AlignmentFactors();
    // Expanded children leave nothing to align, so the cursor starts at the padding; otherwise the
    // whole row or column shifts by its share of the spare room.
    float cursor = start[main] + (extraEach > 0 ? 0 : std::max(0.0f, spare) * align[main]);

    ForEachLayoutChild(self, [&](RectTransform& child) {
        glm::vec2 preferred = PreferredSizeOf(ui, child);
        glm::vec2 own = child.Size();
        // Both axes are set below; zeroed first since the compiler cannot see that main
        // and cross differ.
        glm::vec2 childSize(0);
        childSize[main] = (controlMain ? preferred[main] : own[main]) + extraEach;
        childSize[cross] =
            controlCross ? (expandCross ? inner[cross] : preferred[cross]) : own[cross];
        glm::vec2 topLeft(0);
        topLeft[main] = cursor;
        // A child larger than the inner box starts at the padding edge whatever the alignment.
        topLeft[cross] =
            start[cross] + std::max(0.0f, inner[cross] - childSize[cross]) * align[cross];
        PlaceChild(child, topLeft, childSize);
        cursor += childSize[main] + spacing;
    });
}

glm::ivec2 GridLayoutGroup::GridShape(int count, float width) const {
    if (count <= 0)
        return {0, 0};
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == GridConstraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up so that all children fit: 7 children in 3 rows need 3 columns.
        columns = (count + rows - 1) / rows;
    } else {
        float inner = width - padding.x - padding.y;
        float step = cellSize.x + spacing.x;
        // The last column needs no gap after it, so one spacing is added before dividing: 320
        // inside with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. A step of zero or
        // less cannot be divided by usefully and gives one column.
        columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step)) : 1;
        columns = std::max(1, columns);
    }
    // Stops empty columns from widening the preferred size; count is positive here, so columns
    // stays at least 1 for the division.
    columns = std::min(columns, count);
    int rows = (count + columns - 1) / columns;
    return {columns, rows};
}

glm::vec2 GridLayoutGroup::PreferredSize(UiSystem&, RectTransform& self) {
    int count = 0;
    ForEachLayoutChild(self, [&](RectTransform&) { ++count; });
    // In Flexible mode the shape, and so the preferred height, depends on the width the grid has
    // now.
    glm::ivec2 shape = GridShape(count, self.Size().x);
    return {padding.x + padding.y + shape.x * cellSize.x + std::max(0, shape.x - 1) * spacing.x,
            padding.z + padding.w + shape.y * cellSize.y + std::max(0, shape.y - 1) * spacing.y};
}

void GridLayoutGroup::Arrange(UiSystem& ui, RectTransform& self) {
    int count = 0;
    ForEachLayoutChild(self, [&](RectTransform&) { ++count; });
    // An empty grid has zero columns, which the modulo below could not take.
    if (count == 0)
        return;
    glm::vec2 size = self.Size();
    glm::ivec2 shape = GridShape(count, size.x);
    glm::vec2 block =
        PreferredSize(ui, self) - glm::vec2(padding.x + padding.y, padding.z + padding.w);
    glm::vec2 inner(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
    glm::vec2 align = AlignmentFactors();
    // The block of cells is aligned as a whole, so a short last row still starts at the first
    // column.
    glm::vec2 origin(padding.x + std::max(0.0f, inner.x - block.x) * align.x,
                     padding.z + std::max(0.0f, inner.y - block.y) * align.y);
    int index = 0;
    ForEachLayoutChild(self, [&](RectTransform& child) {
        // Fills row by row: with 3 columns, index 4 lands in column 1, row 1.
        int column = index % shape.x, row = index / shape.x;
        glm::vec2 topLeft =
            origin + glm::vec2(column * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y));
        PlaceChild(child, topLeft, cellSize);
        ++index;
    });
}

void RunLayoutOn(UiSystem& ui, RectTransform& rect) {
    const UiParts& parts = rect.Parts();
    // Fitting comes before Arrange because the group reads the rectangle's size to place the
    // children.
    if (ContentSizeFitter* fitter = Live(parts.fitter)) {
        if (fitter->horizontalFit == FitMode::PreferredSize ||
            fitter->verticalFit == FitMode::PreferredSize) {
            glm::vec2 preferred = PreferredSizeOf(ui, rect);
            if (fitter->horizontalFit == FitMode::PreferredSize)
                rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
            if (fitter->verticalFit == FitMode::PreferredSize)
                rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
        }
    }
    if (LayoutGroup* group = Live(parts.layout))
        group->Arrange(ui, rect);
}

}  // namespace engine
