// The screen UI's links to the renderer, installed into the UI system by the render
// module: the overlay that paints the UI's draw list (engine/ui/ui_draw_list.h) through
// the 2D painter, the text measurer that lays text out with the real fonts, and the main
// camera's screen projection (markers, world picking, touch drags).
#pragma once

#include <vector>

#include "engine/render/painter_2d.h"
#include "engine/render/render_module.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class UiSystem;

// Paints UI draw commands through a 2D painter: the screen overlay's, and a world-space
// canvas's in its plane units.
class UiCommandPainter {
  public:
    // Commands [FIRST, END) of LIST.
    void Paint(Painter2D& painter, const UiDrawList& list, size_t first, size_t end);

  private:
    std::vector<Vertex2D> _vertices;
    std::vector<uint32_t> _indices;
};

class UiOverlay final : public Overlay2D {
  public:
    explicit UiOverlay(UiSystem& ui) : _ui(ui) {}
    void DrawOverlay(Painter2D& painter) override;

  private:
    UiSystem& _ui;
    UiCommandPainter _commands;
};

class FontTextMeasurer final : public TextMeasurer {
  public:
    glm::vec2 Measure(const TextLayoutRequest& request, std::string_view text,
                      float maxWidth) override;

  private:
    Painter2D _layout;  // its line list is the scratch space
};

class MainCameraProjection final : public ScreenProjection {
  public:
    explicit MainCameraProjection(RenderModule& module) : _module(module) {}
    // With no main camera: points project behind (z = -1), rays look down +Z.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const override;
    ScreenRay ScreenPointToRay(glm::vec2 screen) const override;
    glm::vec3 ViewForward() const override;

  private:
    RenderModule& _module;
};

// The font a UI text names (empty: the default UI font).
Font& UiFont(std::string_view name);

}  // namespace engine
