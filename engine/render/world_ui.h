// World-space canvases in the 3D pass: each section of the UI's world draw list is painted
// in its canvas's plane units by the same 2D painter the screen UI uses (images, slices,
// fills, text from the glyph atlas), then placed in the world by the canvas's matrix and
// added to a camera's draw list as transparent, unlit, double-sided geometry. All of one
// canvas's batches share the canvas's centre as their sort depth, so they keep their
// order; a canvas that is always on top uses materials without depth test, which the
// renderer draws after everything else. Masks clip on the CPU, in the plane.
//
// Few draws: flat colour (the plates behind labels) is drawn with the canvas's glyph page
// through the page's opaque spot, so a label of plate and text is one batch; and canvases
// are added back to front, the order the renderer draws them in, so labels of one font
// follow each other in the buffers and the renderer draws them with one call.
//
// Nothing here allocates once its lists and material cache have grown to a frame's size.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/painter_2d.h"
#include "engine/render/ui_bridge.h"

namespace engine {

class Camera;
struct Material;
class Texture;
class UiDrawList;
struct UiWorldSection;

class WorldUiPainter {
  public:
    WorldUiPainter();
    ~WorldUiPainter();

    // Appends every section of WORLD whose layer CAMERA draws; VIEW is the camera's view
    // matrix.
    void Append(const UiDrawList& world, const Camera& camera, const glm::mat4& view,
                DrawList& out);

  private:
    Material& MaterialFor(Texture* texture, bool alwaysOnTop);
    void SortSections(const UiDrawList& world, const Camera& camera, const glm::mat4& view);
    void AppendSection(const UiWorldSection& section, DrawList& out);
    // Painter commands [FIRST, END), unclipped, drawn with TEXTURE (white ones through its
    // solid spot) as one batch.
    void AppendRun(size_t first, size_t end, Texture* texture, const UiWorldSection& section,
                   DrawList& out);
    void AppendClipped(const DrawCommand2D& command, Texture* texture,
                       const UiWorldSection& section, DrawList& out);

    UiCommandPainter _commands;
    Painter2D _painter;
    std::vector<uint32_t> _order;    // sections to draw, back to front
    std::vector<float> _depths;      // view depth of each section's centre
    std::vector<Vertex2D> _clipped;  // triangles cut by a mask, three vertices each
    std::unordered_map<const Texture*, std::shared_ptr<Material>> _materials[2];
};

}  // namespace engine
