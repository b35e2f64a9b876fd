// The GLES 3.0 renderer. It draws what it is handed (a camera view, lights, environment
// and a draw list; a 2D painter for the UI) and knows nothing of scene objects. Opaque
// meshes are sorted by shader, material and mesh and drawn instanced, one draw call per
// run of identical mesh and material; transparent surfaces follow back to front. The sun
// casts shadows through a shadow map.
//
// Lifetime: Init and every call need the GL context of the window (or offscreen window)
// current. The renderer owns the meshes it builds for procedural shapes.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/painter_2d.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/scene_view.h"
#include "engine/render/shader_program.h"
#include "engine/render/shadow_map.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;  // mesh instances after culling
    int meshesCulled = 0;
    int shadowCasters = 0;
    int triangles = 0;
};

struct RendererSettings {
    // Texels per side of the sun's shadow map. 1024 over the shadow distance keeps edges
    // soft and costs little even on a software GL; 2048 is sharper.
    int shadowMapSize = 1024;
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the programs and buffers. A program that fails to build is logged with the
    // driver's message and replaced by the magenta error program, so the scene still
    // shows; Init returns false (with the reason) only when nothing can be drawn at all.
    bool Init(const RendererSettings& settings, std::string* error);
    bool IsReady() const { return _ready; }
    // Different for every renderer made in the process, so cached GPU objects notice a
    // new renderer even at a reused address.
    uint64_t InstanceId() const { return _instanceId; }

    // Shared GPU mesh of a procedural shape (built once per distinct shape and size).
    const GpuMesh& ShapeMesh(MeshShape shape, const ShapeParams& params);

    // Starts a frame: resets statistics. `targetSize` is the framebuffer's pixel size.
    void BeginFrame(glm::ivec2 targetSize);
    // Draws one camera's view into the bound framebuffer. The camera's pixel rectangle is
    // in screen pixels; `screenSize` maps it onto the target (they differ when capturing
    // at a multiple of the screen resolution).
    void DrawView(const CameraView& view, const LightSet& lights, const Environment& environment,
                  const DrawList& list, glm::vec2 screenSize);
    // Draws the 2D layer over the whole target.
    void Draw2D(const Painter2D& painter);

    const RenderStats& Stats() const { return _stats; }
    glm::ivec2 TargetSize() const { return _targetSize; }

    // Whether a program failed and the error program stands in for it.
    bool UsingErrorProgram() const { return _usingErrorProgram; }

    // Tests and tools: build the world programs from other sources, to check what a
    // broken shader does. Returns false and logs, as Init does.
    bool RebuildWorldPrograms(const char* vertexSource, const char* fragmentSource);

  private:
    struct WorldProgram {
        ShaderProgram program;
        bool lit = false;
        GLint viewProjection = -1, shadowMatrix = -1, textureScale = -1;
        GLint texture = -1, color = -1, emission = -1, cameraPosition = -1;
        GLint fogColor = -1, fogParams = -1;
        GLint shadowMap = -1, sunDirection = -1, sunColor = -1, ambientSky = -1, ambientGround = -1,
              shadowParams = -1, smoothness = -1, lightPositionRange = -1, lightColor = -1,
              lightDirection = -1;
        int localLights = 0;
        bool textured = false;
        bool glossy = false;
        bool built = false;
    };
    struct Item {
        uint32_t index;     // into the draw list's meshes or dynamics
        uint32_t instance;  // slot in the instance buffer (meshes)
        float depth;        // view depth, for back-to-front order
        bool dynamic;
    };
    struct InstanceData {
        float model[16];
        float normal[9];
    };

    // Lit programs come in versions for 0, 1, 2, 4 and 8 point or spot lights, with the
    // sun's highlight per vertex or (glossy materials) per pixel, and every program with
    // and without a texture (a software GL pays for each texture fetch); all but the
    // plainest are built when a view first needs them.
    static constexpr int kLitVariants = 5;
    static int LitVariantFor(int localLights);
    static int LightsOfVariant(int variant);
    WorldProgram& ProgramFor(const Material& material, int localLights);
    WorldProgram& LitProgram(int localLights, bool textured, bool glossy);
    WorldProgram& UnlitProgram(bool textured);
    bool BuildWorld(WorldProgram& target, const char* name, const char* vs, const char* fs,
                    bool lit, int localLights, bool textured, bool glossy);
    void LookUpWorldUniforms(WorldProgram& p);
    void UseWorldProgram(WorldProgram& p, const CameraView& view, const LightSet& lights,
                         const Environment& env, bool shadowsOn);
    void BindMaterial(const WorldProgram& p, Material& material, bool shadowsOn);
    void DrawSky(const CameraView& view, const Environment& env);
    void DrawShadows(const DrawList& list);
    // Draws items in order, one instanced call per run of one mesh and one material.
    void DrawItems(const std::vector<Item>& items, const DrawList& list, const CameraView& view,
                   const LightSet& lights, const Environment& env, bool shadowsOn);
    void BindInstances(uint32_t first);
    // Software rasterisers only: see the .cpp.
    void SettleShadowMapRead(const DrawList& list, const CameraView& view, const LightSet& lights,
                             const Environment& env);
    void CountDrawForFlush();
    void UploadDynamic(const DrawList& list);

    uint64_t _instanceId;
    bool _ready = false;
    bool _usingErrorProgram = false;
    RendererSettings _settings;
    // [textured][glossy][lights]
    std::array<std::array<std::array<WorldProgram, kLitVariants>, 2>, 2> _lit;
    const char* _worldVertexSource = nullptr;
    const char* _worldFragmentSource = nullptr;
    std::array<WorldProgram, 2> _unlit;  // [textured]
    ShaderProgram _sky;
    GLint _skyInverseViewProjection = -1, _skyTop = -1, _skyHorizon = -1, _skyBottom = -1,
          _skyExponent = -1, _skyFogColor = -1, _skyFogAmount = -1;
    ShaderProgram _shadow;
    GLint _shadowLightViewProjection = -1;
    ShaderProgram _program2D;
    GLint _2DScreenSize = -1, _2DTexture = -1;

    ShadowMap _shadowMap;
    GLuint _emptyVao = 0;
    GLuint _instanceBuffer = 0;
    GLuint _dynamicVao = 0, _dynamicVertices = 0, _dynamicIndices = 0;
    GLuint _vao2D = 0, _vertices2D = 0, _indices2D = 0;

    std::vector<Item> _opaque;
    std::vector<Item> _transparent;
    std::vector<Item> _casters;
    std::vector<Item> _settleItem;  // the one receiver SettleShadowMapRead draws
    std::vector<InstanceData> _instances;
    std::vector<uint32_t> _instanceOf;  // mesh draw index -> slot in _instances
    std::map<std::tuple<int, float, float, float, float, int>, std::unique_ptr<GpuMesh>> _shapes;

    glm::ivec2 _targetSize{1};
    RenderStats _stats;
    float _lightsShadowStrength = 0;
    const Material* _boundMaterial = nullptr;
    const WorldProgram* _boundProgram = nullptr;
    int _cullState = -1;
    bool _depthTestOn = true;     // GL_DEPTH_TEST as the materials last left it
    bool _additiveBlend = false;  // the blend function in force in the transparent pass
    // A software rasteriser (Mesa's llvmpipe or softpipe) draws only what has been flushed.
    bool _softwareRasteriser = false;
    int _drawsSinceFlush = 0;
};

}  // namespace engine
