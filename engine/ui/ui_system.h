// The UI system: an engine module that owns the screen UI's shared state and runs it in
// the frame loop.
//
//   frame start  layout pass (canvases fit the screen, groups place children, rects
//                follow their parents), then the event system handles this frame's pointers
//   render       layout pass again (after Update and tweens moved things), then the draw
//                lists are rebuilt, canvases in sort order, each tree parents first: one
//                for the screen, one for the world-space canvases (a section each, drawn
//                in the 3D pass); once per frame, by whichever of the UI system's and the
//                render module's render hooks runs first (PrepareDrawList)
//
// Raycasts: screen canvases first (highest sort order first), then the world-space ones
// along the main camera's ray through the point: an alwaysOnTop canvas before the
// depth-tested ones (highest sort order, then nearest), the nearest depth-tested one
// otherwise. The event system lets a collider nearer than a depth-tested canvas take the
// pointer instead: a label behind a wall is not hit through it.
//
// It also holds the services the widgets use: the sprite catalogue, the text measurer, the
// main camera's screen projection and the event system with its world picker.
// Nothing here allocates in a steady frame.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class RectTransform;
class ScreenProjection;

struct UiHit {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    bool inWorld = false;      // on a world-space canvas
    bool depthTested = false;  // on a world-space canvas that the scene can hide
    float distance = 0;        // world-space canvases: metres along the pointer's ray
};

struct UiProbe;

class UiSystem final : public EngineModule {
  public:
    // The engine's UI system, added on first use.
    static UiSystem& Of(Engine& engine);

    UiSystem();
    ~UiSystem() override;

    SpriteCatalog sprites;

    TextMeasurer& Measurer() { return *_measurer; }
    // Null returns to the approximate measurer. Not owned.
    void SetTextMeasurer(TextMeasurer* measurer);
    ScreenProjection* Projection() const { return _projection; }
    void SetScreenProjection(ScreenProjection* projection) { _projection = projection; }
    EventSystem& Events() { return _events; }
    const EventSystem& Events() const { return _events; }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Enabled root canvases, lowest sort order first.
    const std::vector<Canvas*>& Canvases() const { return _canvases; }

    // Lays every canvas out now (also what "force the layout to update" calls).
    void UpdateLayout();
    // The topmost raycast target under SCREENPOINT, if any.
    bool Raycast(glm::vec2 screenPoint, UiHit* hit) const;
    void BuildDrawList();
    const UiDrawList& DrawList() const { return _drawList; }
    // The world-space canvases' drawing, one section per canvas.
    const UiDrawList& WorldDrawList() const { return _worldDrawList; }
    // Lays out and rebuilds the draw list unless that was done already in this frame's
    // render hooks. Outside a frame (a screenshot taken between frames) it always does.
    void PrepareDrawList();
    // Whether the render hook builds the draw lists every frame (on by default: what tests
    // read after a frame). A run with nothing to draw may switch it off: the hook then only
    // lays out, so the frame ends in the same state; a renderer's frame and a screenshot
    // still build them through PrepareDrawList.
    void SetDrawListsEveryFrame(bool value) { _drawListsEveryFrame = value; }

    void OnFrameStart() override;
    void OnLateUpdate() override;
    void OnRender() override;
    void OnEndFrame() override;

  private:
    void SortCanvases();
    void LayoutTree(RectTransform& rect);
    bool RaycastTree(GameObject& object, const UiProbe& probe, GroupState above, UiHit* hit) const;
    bool RaycastWorld(glm::vec2 screenPoint, UiHit* hit) const;
    // PLANE_FROM_WORLD: null for a screen canvas, else the world-space canvas's inverse.
    void DrawTree(UiDrawList& list, GameObject& object, const glm::mat4* planeFromWorld,
                  GroupState above, UiRect clip, bool clipped);

    ApproximateTextMeasurer _approximate;
    TextMeasurer* _measurer = &_approximate;
    ScreenProjection* _projection = nullptr;
    EventSystem _events{*this};
    std::vector<Canvas*> _canvases;
    UiDrawList _drawList;
    UiDrawList _worldDrawList;
    bool _inRenderHooks = false;  // from the late update hook to the frame's end
    bool _drawListFresh = false;  // built in this frame's render hooks
    bool _drawListsEveryFrame = true;
};

}  // namespace engine
