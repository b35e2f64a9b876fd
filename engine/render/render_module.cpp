// RenderModule: registries, per-camera draw lists, overlays and captures.
#include "engine/render/render_module.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/icon_sprite_source.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_bridge.h"
#include "engine/render/world_ui.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Keeps the lists of enabled render components and turns them into pictures, on the window or in a
// file. DrawFrame gathers the lights once, then takes the cameras by rising depth, rebuilding one
// shared draw list for each and drawing it before the next camera reuses it; the overlays follow
// in a single 2D pass. OnRender runs that for the window and then again, into an offscreen target,
// for each queued screenshot. The lists hold raw pointers that the module does not own, so
// whatever registers must unregister before it is destroyed. AttachUi connects the UI system piece
// by piece and is called from several places, since the pieces become possible at different times.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    // An item that is not in the list is ignored, so unregistering twice does nothing.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// Refuses duplicates, so a component that registers twice is still drawn once. New items go to the
// end; MainCamera and cameras of equal depth depend on that registration order.
template <class T>
void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// The pixel count grows with the square of the multiplier: at 8, a 1920 by 1080 screen becomes
// 15360 by 8640, 64 times the pixels.
constexpr int kMaxSuperSize = 8;

}  // namespace

RenderModule::RenderModule() {
    _drawList = DrawList();
    // DrawFrame refills this vector each frame; up to eight cameras fit without allocating.
    _sortedCameras.reserve(8);
}

// Defined here because the header only forward-declares the types some unique_ptr members hold,
// and deleting them needs the full types.
RenderModule::~RenderModule() = default;

// The new renderer reaches the member only after Init succeeds, so a failed start leaves the
// module as it was. AttachUi then runs again because the overlay and the font measurer wait for a
// renderer.
bool RenderModule::StartRenderer(const RendererSettings& settings, std::string* error) {
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->Init(settings, error))
        return false;
    _renderer = std::move(renderer);
    AttachUi();
    return true;
}

// The UI overlay stays in the list, so a later StartRenderer does not add it a second time. Until
// then OnRender takes its path without a renderer.
void RenderModule::StopRenderer() {
    _renderer.reset();
}

// Safe to repeat: each piece has its own check, so a call installs only what is still lacking.
void RenderModule::AttachUi() {
    UiSystem* ui = &UiSystem::Of(GetEngine());
    // The source is offered once, when it is first made. The projection below is checked on each
    // call instead, so it is put back whenever the UI system has none.
    if (_spriteSource == nullptr) {
        _spriteSource = std::make_unique<IconSpriteSource>(Assets());
        // A source set by others (tests, tools) stays.
        if (ui->sprites.Source() == nullptr)
            ui->sprites.SetSource(_spriteSource.get());
    }
    if (_uiProjection == nullptr)
        _uiProjection = std::make_unique<MainCameraProjection>(*this);
    if (ui->Projection() == nullptr)
        ui->SetScreenProjection(_uiProjection.get());
    if (_renderer == nullptr)
        return;
    if (_uiOverlay == nullptr) {
        _uiOverlay = std::make_unique<UiOverlay>(*ui);
        AddOverlay(*_uiOverlay, 0);
    }
    // While the default font is not valid the flag stays false, and the next call tries again.
    if (!_uiMeasurerInstalled && Font::Default()->IsValid()) {
        _uiMeasurer = std::make_unique<FontTextMeasurer>();
        ui->SetTextMeasurer(_uiMeasurer.get());
        _uiMeasurerInstalled = true;
    }
}

void RenderModule::OnFrameStart() {
    AttachUi();
}

glm::vec2 RenderModule::ScreenSize() const {
    return GetEngine().input.screenSize;
}

// Registration order decides between several tagged cameras, not depth. Returns null when no
// camera is enabled.
Camera* RenderModule::MainCamera() const {
    for (Camera* camera : _cameras) {
        if (camera->gameObject->CompareTag("MainCamera"))
            return camera;
    }
    return _cameras.empty() ? nullptr : _cameras.front();
}

Environment& RenderModule::Settings() {
    return _environments.InForce(GetEngine().scenes);
}

Environment& RenderModule::SettingsOf(const Scene& scene) {
    return _environments.Of(GetEngine().scenes, scene);
}

const Light* RenderModule::Sun() {
    return SceneEnvironments::Sun(GetEngine().scenes, _lights);
}

// Settings made for a scene are keyed by its address, so they must go before another scene can be
// given the same address.
void RenderModule::OnSceneUnloaded(Scene& scene) {
    _environments.Forget(scene);
}

// Made on first use. The font folder is set first, and AttachUi passes through here before it asks
// for the default font, so the font is looked up with the folder known.
RenderAssets& RenderModule::Assets() {
    if (_assets == nullptr) {
        Font::UseAssetsDir(GetEngine().AssetsDir());
        _assets = std::make_unique<RenderAssets>(GetEngine().AssetsDir(),
                                                 UiSystem::Of(GetEngine()).sprites);
    }
    return *_assets;
}

// One shared instance goes to all who ask; changing it changes each renderer that draws with it.
const std::shared_ptr<Material>& RenderModule::DefaultMaterial() {
    if (_defaultMaterial == nullptr) {
        _defaultMaterial = Material::Make("default", {0.78f, 0.78f, 0.76f, 1});
    }
    return _defaultMaterial;
}

const std::shared_ptr<Material>& RenderModule::DefaultLineMaterial() {
    if (_defaultLineMaterial == nullptr) {
        _defaultLineMaterial = Material::Make("line", {1, 1, 1, 1}, Shading::Unlit);
        _defaultLineMaterial->doubleSided = true;
        _defaultLineMaterial->receiveShadows = false;
    }
    return _defaultLineMaterial;
}

// Caches one material per texture address, with null as the key of the plain white one. The
// reference stays valid when the map grows, because the map holds pointers to the materials.
Material& RenderModule::SpriteMaterial(Texture* texture) {
    auto it = _spriteMaterials.find(texture);
    if (it == _spriteMaterials.end()) {
        std::string name = texture != nullptr ? texture->Name() : "white";
        auto material = Material::Make("sprite " + name, {1, 1, 1, 1}, Shading::Unlit);
        // The texture is kept alive by the asset caches; the material only points at it.
        if (texture != nullptr) {
            // The aliasing constructor with an empty owner gives a shared_ptr that counts nothing
            // and deletes nothing. The texture must therefore outlive its entry in this map.
            material->texture =
                TextureRef(std::shared_ptr<Texture>(std::shared_ptr<Texture>{}, texture));
        }
        material->transparent = true;
        material->doubleSided = true;
        it = _spriteMaterials.emplace(texture, std::move(material)).first;
    }
    return *it->second;
}

// Adding an overlay again moves it, with a fresh sequence number. With A and B at order 0 and then
// C at order -1, the drawing order is C, A, B; adding A again at 0 makes it C, B, A.
void RenderModule::AddOverlay(Overlay2D& overlay, int order) {
    RemoveOverlay(overlay);
    _overlays.push_back({&overlay, order, _overlaySequence++});
    std::stable_sort(_overlays.begin(), _overlays.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) {
                         return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
                     });
}

// Must be called before the overlay is destroyed, and not from within DrawOverlay, since DrawFrame
// is walking this list then.
void RenderModule::RemoveOverlay(Overlay2D& overlay) {
    _overlays.erase(std::remove_if(_overlays.begin(), _overlays.end(),
                                   [&](const OverlayEntry& e) { return e.overlay == &overlay; }),
                    _overlays.end());
}

void RenderModule::Register(Camera& camera) {
    Add(_cameras, &camera);
    // Gives the UI its projection as soon as a camera exists, without waiting for the next frame
    // start.
    AttachUi();
}
void RenderModule::Unregister(Camera& camera) {
    Remove(_cameras, &camera);
}
void RenderModule::Register(MeshRenderer& renderer) {
    Add(_meshes, &renderer);
}
void RenderModule::Unregister(MeshRenderer& renderer) {
    Remove(_meshes, &renderer);
}
void RenderModule::Register(LineRenderer& renderer) {
    Add(_lines, &renderer);
}
void RenderModule::Unregister(LineRenderer& renderer) {
    Remove(_lines, &renderer);
}
void RenderModule::Register(SpriteRenderer& renderer) {
    Add(_sprites, &renderer);
}
void RenderModule::Unregister(SpriteRenderer& renderer) {
    Remove(_sprites, &renderer);
}
void RenderModule::Register(ParticleSystem& particles) {
    Add(_particles, &particles);
}
void RenderModule::Unregister(ParticleSystem& particles) {
    Remove(_particles, &particles);
}
void RenderModule::Register(Light& light) {
    Add(_lights, &light);
}
void RenderModule::Unregister(Light& light) {
    Remove(_lights, &light);
}
// Unlike the lists above, adding settings again moves them to the end, which makes them the ones
// that count in their scene.
void RenderModule::Register(RenderSettings& settings) {
    _environments.Add(settings);
}
void RenderModule::Unregister(RenderSettings& settings) {
    _environments.Remove(settings);
}

// Runs once per frame, before the cameras, which all share the result.
void RenderModule::CollectLights() {
    _lightSet = LightSet{};
    // Stays off when Sun() finds no directional light.
    _lightSet.sun.enabled = false;
    if (const Light* light = Sun()) {
        DirectionalLight& sun = _lightSet.sun;
        sun.enabled = true;
        sun.direction = light->transform->Forward();
        sun.color = glm::vec3(light->color);
        sun.intensity = std::max(0.0f, light->intensity);
        sun.shadows = light->shadows;
        sun.shadowStrength = light->shadowStrength;
    }
    for (Light* light : _lights) {
        glm::vec3 color = glm::vec3(light->color);
        // Directional lights other than the chosen sun add nothing to the picture.
        if (light->lightType == LightType::Directional)
            continue;
        LocalLight local;
        local.kind =
            light->lightType == LightType::Spot ? LocalLightKind::Spot : LocalLightKind::Point;
        local.position = light->transform->Position();
        local.direction = light->transform->Forward();
        local.color = color;
        local.intensity = std::max(0.0f, light->intensity);
        local.range = light->range;
        local.spotAngle = light->spotAngle;
        // Add stands first in the condition, so it still runs for each light after the one warning
        // is spent. When the set is full, the lights registered earliest are the ones kept.
        if (!_lightSet.Add(local) && !_warnedTooManyLights) {
            Debug::LogWarning(
                Format("more than {0} point and spot lights are on; the ones "
                       "beyond that are not drawn",
                       kMaxLocalLights));
            _warnedTooManyLights = true;
        }
    }
}

// Needs a renderer, and refills the one shared list, so the result must be drawn before the next
// call.
void RenderModule::BuildDrawList(const Camera& camera, const CameraView& view) {
    _drawList.Clear();
    Renderer& renderer = *_renderer;
    for (MeshRenderer* r : _meshes) {
        if (!camera.DrawsLayer(r->gameObject->Layer()) || r->SharedMaterial() == nullptr)
            continue;
        // A renderer with no usable mesh is skipped for this camera and asked again at the next
        // build.
        const GpuMesh* mesh = r->GpuMeshFor(renderer);
        if (mesh == nullptr || !mesh->IsValid())
            continue;
        _drawList.AddMesh(*mesh, *r->SharedMaterial(), r->transform->LocalToWorldMatrix(),
                          r->castShadows);
    }
    // Lines are built from the eye's position, sprites from the camera's rotation and particles
    // from both, so their geometry differs per camera and cannot be shared.
    glm::vec3 eye = view.projection.Position();
    for (LineRenderer* line : _lines) {
        if (camera.DrawsLayer(line->gameObject->Layer()))
            line->AppendGeometry(eye, _drawList);
    }
    glm::quat rotation = camera.transform->Rotation();
    for (SpriteRenderer* sprite : _sprites) {
        if (camera.DrawsLayer(sprite->gameObject->Layer())) {
            sprite->AppendGeometry(rotation, _drawList);
        }
    }
    for (ParticleSystem* particles : _particles) {
        if (camera.DrawsLayer(particles->gameObject->Layer()))
            particles->AppendGeometry(rotation, eye, _drawList);
    }
    // Looks the UI system up without creating it. Its world draw list must already be current,
    // which DrawFrame sees to before the camera loop.
    if (const UiSystem* ui = GetEngine().GetModule<UiSystem>();
        ui != nullptr && !ui->WorldDrawList().Sections().empty()) {
        if (_worldUi == nullptr)
            _worldUi = std::make_unique<WorldUiPainter>();
        _worldUi->Append(ui->WorldDrawList(), camera, view.projection.View(), _drawList);
    }
}

// Draws into whichever framebuffer is bound. `targetSize` is in real pixels while `screen` stays
// the unscaled size: a capture of a 1280 by 720 screen at 2 has a target of 2560 by 1440, but the
// overlays are still laid out in 1280 by 720.
void RenderModule::DrawFrame(glm::ivec2 targetSize) {
    Renderer& renderer = *_renderer;
    const glm::vec2 screen = ScreenSize();
    renderer.BeginFrame(targetSize);
    CollectLights();
    // Sorts a copy, because MainCamera relies on the registration order of the original.
    _sortedCameras.assign(_cameras.begin(), _cameras.end());
    // Few cameras: an insertion sort keeps equal depths in order without the temporary
    // buffer std::stable_sort would allocate every frame.
    for (size_t i = 1; i < _sortedCameras.size(); ++i) {
        // The strict comparison leaves ties alone. Depths 1, 0, 0 for A, B, C become B, A, C and
        // then B, C, A: lower depths are drawn first, and B stays ahead of C.
        for (size_t j = i; j > 0 && _sortedCameras[j]->depth < _sortedCameras[j - 1]->depth; --j)
            std::swap(_sortedCameras[j], _sortedCameras[j - 1]);
    }
    if (_sortedCameras.empty()) {
        // Nothing to look through: a plain dark screen rather than leftovers.
        glViewport(0, 0, targetSize.x, targetSize.y);
        glClearColor(0.05f, 0.05f, 0.07f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A screen of UI alone (a splash) needs no camera; anything else does.
        const UiSystem* ui = GetEngine().GetModule<UiSystem>();
        bool uiOnScreen = ui != nullptr && !ui->Canvases().empty();
        if (!_warnedNoCamera && !uiOnScreen) {
            Debug::LogWarning("no camera is on in the loaded scenes: the screen stays empty");
            _warnedNoCamera = true;
        }
    }
    if (_uiOverlay != nullptr) {
        // Our render hook may run before the UI system's: bring its draw lists up to date
        // (once a frame; a screenshot between frames builds them afresh). The world-space
        // canvases are drawn with each camera's view.
        UiSystem::Of(GetEngine()).PrepareDrawList();
    }
    // Read once, so all cameras share the settings in force, whichever scene a camera belongs to.
    Environment& environment = Settings();
    for (Camera* camera : _sortedCameras) {
        CameraView view = camera->View();
        BuildDrawList(*camera, view);
        renderer.DrawView(view, _lightSet, environment, _drawList, screen);
    }
    // Overlays record into one painter, in list order, and are drawn together after the last
    // camera so that they lie on top.
    _painter.Begin(screen);
    for (const OverlayEntry& entry : _overlays)
        entry.overlay->DrawOverlay(_painter);
    renderer.Draw2D(_painter);
    // Captures pass through here too: a window frame with two captures counts as three, and the
    // statistics are those of the last one.
    _lastStats = renderer.Stats();
    ++_framesDrawn;
}

void RenderModule::OnRender() {
    AttachUi();
    if (_renderer == nullptr) {
        if (!_captures.empty()) {
            for (const PendingCapture& capture : _captures) {
                Debug::LogError(
                    Format("cannot save the screenshot '{0}': this run has no "
                           "renderer (a headless run draws only when started with "
                           "--screenshot)",
                           capture.path));
            }
            // Requests are answered with an error and dropped, so they neither pile up nor repeat
            // each frame.
            _captures.clear();
        }
        return;
    }
    if (_drawEveryFrame) {
        // Framebuffer 0 is the window's own; DrawFrame does not choose a target itself.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glm::vec2 screen = ScreenSize();
        DrawFrame({static_cast<int>(screen.x), static_cast<int>(screen.y)});
    }
    // Each capture draws the scene anew at its own size. Nothing drawn here may queue another
    // capture, as growing the vector would invalidate this loop.
    for (const PendingCapture& capture : _captures) {
        std::string error;
        if (SaveScreenshot(capture.path, capture.superSize, &error)) {
            Debug::Log("Screenshot saved to: " + capture.path);
        } else {
            Debug::LogError(error);
        }
    }
    _captures.clear();
}

// The multiplier is not checked here; one out of range is reported when the capture is carried
// out.
void RenderModule::CaptureScreenshot(std::string path, int superSize) {
    _captures.push_back({std::move(path), superSize});
}

bool RenderModule::RenderToImage(int superSize, Bitmap* out, std::string* error) {
    if (_renderer == nullptr) {
        if (error != nullptr)
            *error = "there is no renderer in this run to draw with";
        return false;
    }
    if (superSize < 1 || superSize > kMaxSuperSize) {
        if (error != nullptr) {
            *error = Format("a resolution multiplier of {0} is not possible (1 to {1})", superSize,
                            kMaxSuperSize);
        }
        return false;
    }
    glm::vec2 screen = ScreenSize();
    // Truncates before multiplying, so the picture is an exact multiple of the whole-pixel screen:
    // a width of 1280.7 at 2 gives 2560, not 2561.
    glm::ivec2 size(static_cast<int>(screen.x) * superSize, static_cast<int>(screen.y) * superSize);
    RenderTarget target;
    if (!target.Create(size, error))
        return false;
    // Must come before DrawFrame, and the pixels must be read before framebuffer 0 is bound again,
    // or they would come from the window.
    target.Bind();
    DrawFrame(size);
    *out = ReadFramebuffer(size);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return gl::CheckErrors("drawing a screenshot");
}

// Collects the reason in a local string, so `error` may be null and the message can name the path.
bool RenderModule::SaveScreenshot(const std::string& path, int superSize, std::string* error) {
    Bitmap image;
    std::string reason;
    if (!RenderToImage(superSize, &image, &reason)) {
        if (error != nullptr)
            *error = Format("cannot save the screenshot '{0}': {1}", path, reason);
        return false;
    }
    return WritePng(path, image, error);
}

}  // namespace engine
