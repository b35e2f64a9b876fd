// RenderModule: the engine's drawing service. Renderer components (cameras, mesh, line
// and sprite renderers, particle systems, lights, render settings) register with it while
// they are enabled; in the frame's render hook it turns them into plain draw lists per
// camera (with the world-space UI canvases) and hands them to the GL renderer, then draws
// the 2D overlays (the screen UI) on top.
// It also owns the render asset caches and carries out screenshot requests.
//
// Headless runs have the module with no renderer: components still register, cameras
// still project, sprites still have sizes; nothing is drawn. The platform backend starts
// the renderer once a GL context exists (a window, or SDL's offscreen driver).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/render/draw_list.h"
#include "engine/render/painter_2d.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_view.h"

namespace engine {

class Camera;
class MeshRenderer;
class LineRenderer;
class SpriteRenderer;
class ParticleSystem;
class Light;
class RenderSettings;
class UiOverlay;
class FontTextMeasurer;
class MainCameraProjection;
class IconSpriteSource;
class WorldUiPainter;

// Something that draws on the screen over the 3D views: a UI canvas, a debug overlay.
// Overlays draw in ascending order; equal orders keep the order they were added in.
class Overlay2D {
  public:
    virtual ~Overlay2D() = default;
    virtual void DrawOverlay(Painter2D& painter) = 0;
};

class RenderModule final : public EngineModule {
  public:
    RenderModule();
    ~RenderModule() override;

    // GL side. StartRenderer needs the GL context current; StopRenderer must run before
    // the context goes away.
    bool StartRenderer(const RendererSettings& settings, std::string* error);
    void StopRenderer();
    Renderer* GetRenderer() const { return _renderer.get(); }
    // Whether each frame is drawn (a window) or only frames that are captured (a headless
    // run that writes a screenshot at the end).
    void SetDrawEveryFrame(bool value) { _drawEveryFrame = value; }

    // The screen in pixels (the window's drawable size, or the headless screen size).
    glm::vec2 ScreenSize() const;

    // Cameras that are enabled, in registration order, and the main one: the first
    // enabled camera tagged "MainCamera" (or, when none is tagged, the first camera).
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    Camera* MainCamera() const;

    // The render settings in force: those of the highest loaded scene that has any (see
    // render_settings.h), else the module's own defaults; and one scene's own.
    Environment& Settings();
    Environment& SettingsOf(const Scene& scene);
    // The sun: the brightest directional light of the highest scene that has one.
    const Light* Sun();

    RenderAssets& Assets();
    // Materials used when a renderer names none.
    const std::shared_ptr<Material>& DefaultMaterial();
    const std::shared_ptr<Material>& DefaultLineMaterial();
    // The unlit, alpha-blended material sprites of this texture share (null: white).
    Material& SpriteMaterial(Texture* texture);

    void AddOverlay(Overlay2D& overlay, int order = 0);
    void RemoveOverlay(Overlay2D& overlay);

    // Screenshots. CaptureScreenshot queues one for the end of this frame's drawing (or
    // the next frame's, when called after it); the result is logged. SaveScreenshot draws
    // the current state right away. Both render at `superSize` times the screen's pixel
    // size (1 to 8) into an offscreen target, so the picture does not depend on the window.
    void CaptureScreenshot(std::string path, int superSize = 1);
    bool SaveScreenshot(const std::string& path, int superSize, std::string* error);
    // Draws the current state into a picture of the screen's size times `superSize`.
    bool RenderToImage(int superSize, Bitmap* out, std::string* error);

    int FramesDrawn() const { return _framesDrawn; }
    const RenderStats& LastStats() const { return _lastStats; }

    void OnFrameStart() override;
    void OnRender() override;
    void OnSceneUnloaded(Scene& scene) override;

    // Registration, called by the components themselves.
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    void Register(LineRenderer& renderer);
    void Unregister(LineRenderer& renderer);
    void Register(SpriteRenderer& renderer);
    void Unregister(SpriteRenderer& renderer);
    void Register(ParticleSystem& particles);
    void Unregister(ParticleSystem& particles);
    void Register(Light& light);
    void Unregister(Light& light);
    void Register(RenderSettings& settings);
    void Unregister(RenderSettings& settings);

  private:
    struct OverlayEntry {
        Overlay2D* overlay;
        int order;
        int sequence;
    };
    // Draws cameras and overlays into the bound framebuffer of `targetSize` pixels.
    void DrawFrame(glm::ivec2 targetSize);
    void CollectLights();
    void BuildDrawList(const Camera& camera, const CameraView& view);
    // Installs the sprite source and the projection (always) and, with a renderer, the
    // overlay and the font measurer into the UI system (made here if it is not yet).
    void AttachUi();

    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<RenderAssets> _assets;
    bool _drawEveryFrame = true;
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _sortedCameras;
    std::vector<MeshRenderer*> _meshes;
    std::vector<LineRenderer*> _lines;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<ParticleSystem*> _particles;
    std::vector<Light*> _lights;
    SceneEnvironments _environments;
    std::vector<OverlayEntry> _overlays;
    int _overlaySequence = 0;
    std::shared_ptr<Material> _defaultMaterial;
    std::shared_ptr<Material> _defaultLineMaterial;
    std::unordered_map<const Texture*, std::shared_ptr<Material>> _spriteMaterials;

    DrawList _drawList;
    Painter2D _painter;
    LightSet _lightSet;
    struct PendingCapture {
        std::string path;
        int superSize;
    };
    std::vector<PendingCapture> _captures;
    int _framesDrawn = 0;
    RenderStats _lastStats;
    std::unique_ptr<UiOverlay> _uiOverlay;
    std::unique_ptr<FontTextMeasurer> _uiMeasurer;
    std::unique_ptr<MainCameraProjection> _uiProjection;
    std::unique_ptr<IconSpriteSource> _spriteSource;
    std::unique_ptr<WorldUiPainter> _worldUi;  // world-space canvases, in each camera's list
    bool _uiMeasurerInstalled = false;
    bool _warnedNoCamera = false;
    bool _warnedTooManyLights = false;
};

}  // namespace engine
