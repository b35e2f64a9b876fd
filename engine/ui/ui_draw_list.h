// The UI's drawing for one frame, back to front: quads, nine-sliced quads, triangle
// lists (fills), texts and clip rectangles. The list of world-space canvases holds one
// section per canvas: its commands are in the canvas's plane units, placed in the world by
// the section's matrix. The UI builds it without any graphics API;
// the renderer's 2D painter draws it. Lists keep their capacity: a steady frame
// allocates nothing.
#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace engine {

struct UiSprite;
class Text;

enum class UiDrawKind : uint8_t { Quad, Sliced, Triangles, Text, PushClip, PopClip };

struct UiVertex {
    glm::vec2 position{0};  // local units of the command's transform
    glm::vec2 uv{0};
};

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Quad;
    glm::mat3 transform{1};  // local units -> screen pixels or plane units (2D affine)
    UiRect rect;             // local rectangle (quads, sliced, text); screen rect for clips
    glm::vec4 color{1};      // already multiplied by tints and group alpha
    const UiSprite* sprite = nullptr;
    glm::vec4 uv{0, 0, 1, 1};
    glm::vec4 border{0};       // sliced: left, bottom, right, top in local units
    bool fillCenter = true;    // sliced
    uint32_t firstVertex = 0;  // triangles: range of Vertices(), three per triangle
    uint32_t vertexCount = 0;
    const Text* text = nullptr;  // text: the component (string, style, applied size)
};

// One world-space canvas: commands [firstCommand, endCommand) drawn in its plane.
struct UiWorldSection {
    glm::mat4 planeToWorld{1};  // the canvas's plane units -> world metres
    glm::vec3 center{0};        // the canvas rectangle's centre in the world (draw order)
    uint32_t firstCommand = 0;
    uint32_t endCommand = 0;
    int layer = 0;  // the canvas object's layer, for the cameras' culling masks
    int sortOrder = 0;
    bool alwaysOnTop = false;
};

class UiDrawList {
  public:
    void Clear() {
        _commands.clear();
        _vertices.clear();
        _sections.clear();
    }
    UiWorldSection& AddSection() {
        UiWorldSection& section = _sections.emplace_back();
        section.firstCommand = section.endCommand = static_cast<uint32_t>(_commands.size());
        return section;
    }
    void EndSection() {
        if (!_sections.empty())
            _sections.back().endCommand = static_cast<uint32_t>(_commands.size());
    }
    const std::vector<UiWorldSection>& Sections() const { return _sections; }
    UiDrawCommand& Add(UiDrawKind kind) {
        UiDrawCommand& command = _commands.emplace_back();
        command.kind = kind;
        return command;
    }
    // Appends vertices; returns the index of the first.
    uint32_t AddVertices(const UiVertex* vertices, uint32_t count) {
        auto first = static_cast<uint32_t>(_vertices.size());
        _vertices.insert(_vertices.end(), vertices, vertices + count);
        return first;
    }
    const std::vector<UiDrawCommand>& Commands() const { return _commands; }
    const std::vector<UiVertex>& Vertices() const { return _vertices; }

  private:
    std::vector<UiDrawCommand> _commands;
    std::vector<UiVertex> _vertices;
    std::vector<UiWorldSection> _sections;
};

}  // namespace engine
