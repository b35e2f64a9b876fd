// The UI's drawing for one frame, back to front: quads, nine-sliced quads, triangle
// lists (fills), texts and clip rectangles. The UI builds it without any graphics API;
// the renderer's 2D painter draws it. Lists keep their capacity: a steady frame
// allocates nothing.
#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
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
    glm::mat3 transform{1};  // local units -> screen pixels (2D affine)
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

class UiDrawList {
  public:
    void Clear() {
        _commands.clear();
        _vertices.clear();
    }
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
};

}  // namespace engine
