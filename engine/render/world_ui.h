// World-space canvases in the 3D pass: each section of the UI's world draw list is painted
// in its canvas's plane units by the same 2D painter the screen UI uses (images, slices,
// fills, text from the glyph atlas), then placed in the world by the canvas's matrix and
// added to a camera's draw list as transparent, unlit, double-sided geometry. All of one
// canvas's batches share the canvas's centre as their sort depth, so they keep their
// order; a canvas that is always on top uses materials without depth test, which the
// renderer draws after everything else. Masks clip on the CPU, in the plane.
//
// Nothing here allocates once its lists and material cache have grown to a frame's size.
#pragma once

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

class WorldUiPainter {
  public:
    WorldUiPainter();
    ~WorldUiPainter();

    // Appends every section of WORLD whose layer CAMERA draws.
    void Append(const UiDrawList& world, const Camera& camera, DrawList& out);

  private:
    Material& MaterialFor(Texture* texture, bool alwaysOnTop);
    void AppendCommand(const DrawCommand2D& command, const UiWorldSection& section, DrawList& out);

    UiCommandPainter _commands;
    Painter2D _painter;
    std::vector<Vertex2D> _clipped;  // triangles cut by a mask, three vertices each
    std::unordered_map<const Texture*, std::shared_ptr<Material>> _materials[2];
};

}  // namespace engine
