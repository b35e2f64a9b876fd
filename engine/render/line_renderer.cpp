// LineRenderer component.
#include "engine/render/line_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/render_module.h"

namespace engine {

// Holds a line's points and style and turns them into draw list geometry on request. Awake
// resolves the material, and enabling and disabling register the line with the render module found
// there, so Awake must come first. AppendGeometry brings the points into world space if needed,
// copies the settings into a LineStyle and leaves the triangles to AppendLine. Geometry is rebuilt
// on each call, so changes to points or widths show in the next one.
CQ_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::Reflect(Reflector<LineRenderer>& r) {
    r.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("alignment", &LineRenderer::alignment)
        .Field("tube", &LineRenderer::tube)
        .Field("tubeSides", &LineRenderer::tubeSides)
        .Field("material", &LineRenderer::material)
        .Field("castShadows", &LineRenderer::castShadows);
}

void LineRenderer::Awake() {
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    // Chosen by the value of tube at this moment; changing tube later does not run this choice
    // again.
    const std::shared_ptr<Material>& fallback =
        tube ? _module->DefaultMaterial() : _module->DefaultLineMaterial();
    _module->Assets().Resolve(material, GetEngine().GetResources(), fallback,
                              "LineRenderer on '" + gameObject->Path() + "'");
}

void LineRenderer::OnEnable() {
    _module->Register(*this);
}
void LineRenderer::OnDisable() {
    _module->Unregister(*this);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Debug::LogError(Format("LineRenderer on '{0}': a position count of {1} is not possible",
                               gameObject->Path(), count));
        return;
    }
    // Growing points A, B to a count of 4 gives A, B, B, B. The added segments have no length
    // until SetPosition moves their points.
    glm::vec3 fill = positions.empty() ? glm::vec3(0) : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogError(
            Format("LineRenderer on '{0}': SetPosition({1}) is outside its {2} "
                   "positions; set the position count first",
                   gameObject->Path(), index, PositionCount()));
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged here; the caller gets the origin, which looks
    // the same as a real point there.
    if (index < 0 || index >= PositionCount())
        return glm::vec3(0);
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> points) {
    // Replaces the whole list, count included, so no SetPositionCount call is needed first.
    positions.assign(points.begin(), points.end());
}

void LineRenderer::AppendGeometry(glm::vec3 eye, DrawList& list) {
    // The material check also guards the dereference in the AppendLine call below.
    if (positions.size() < 2 || material.Get() == nullptr)
        return;
    std::span<const glm::vec3> points = positions;
    if (!useWorldSpace) {
        // Resizing keeps the vector's capacity, so frames with no more points than before need no
        // allocation. The span then views this buffer, which must stay unchanged until AppendLine
        // returns.
        _world.resize(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            _world[i] = transform->TransformPoint(positions[i]);
        }
        points = _world;
    }
    LineStyle style;
    // The multiplier scales both ends alike: widths 0.1 and 0.2 with a multiplier of 3 give 0.3
    // and 0.6.
    style.startWidth = startWidth * widthMultiplier;
    style.endWidth = endWidth * widthMultiplier;
    style.startColor = startColor;
    style.endColor = endColor;
    style.loop = loop;
    style.alignment = alignment;
    // Only a ribbon with TransformZ alignment reads this; view-facing ribbons and tubes ignore it.
    style.planeNormal = transform->Forward();
    style.tube = tube;
    style.tubeSides = tubeSides;
    AppendLine(points, style, eye, *material.Get(), list);
}

}  // namespace engine
