// LineRenderer: a line through a list of points, drawn as a ribbon facing the camera or
// as a round tube (ropes). Points are in world space, or in the object's space when
// useWorldSpace is false. Widths and colours run from the start to the end.
//
// Scene data: {"type": "LineRenderer", "positions": [[0,0,0], [0,2,0]], "startWidth": 0.35,
//              "endWidth": 0.35, "startColor": "#FFFFFF", "loop": false, "tube": false}
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/line_geometry.h"
#include "engine/render/material_ref.h"

namespace engine {

class RenderModule;

template <>
struct EnumNames<LineAlignment> {
    static constexpr std::pair<LineAlignment, const char*> values[] = {
        {LineAlignment::View, "View"}, {LineAlignment::TransformZ, "TransformZ"}};
};

class LineRenderer : public Behaviour {
  public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};
    LineAlignment alignment = LineAlignment::View;
    bool tube = false;
    int tubeSides = 6;
    MaterialRef material;  // none: unlit, coloured by the line's colours
    bool castShadows = false;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int count);
    // Out-of-range indices are refused with a logged error.
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> points);
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    // Adds this frame's geometry for a camera at `eye`.
    void AppendGeometry(glm::vec3 eye, DrawList& list);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<LineRenderer>& r);

  private:
    RenderModule* _module = nullptr;
    std::vector<glm::vec3> _world;  // points in world space, reused every frame
};

}  // namespace engine
