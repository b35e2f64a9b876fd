// The frame's passes: shadow map, sky, opaque batches, transparent surfaces, 2D layer.
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/shader_sources.h"

namespace engine {
namespace {

// Draws camera views and a 2D layer through GL, merging meshes into instanced batches. Init builds
// the programs and buffers and has to succeed before DrawView or Draw2D do anything; BeginFrame
// then sets the target size and clears the counters. DrawView culls and sorts a DrawList into item
// lists, writes their matrices to one instance buffer, and passes ranges of it to the shadow pass
// and to DrawItems. Members remember the bound program, material, cull, depth-test and blend state
// so that repeated changes are skipped; code that sets GL state directly has to keep them in step.
constexpr GLsizei kInstanceStride = static_cast<GLsizei>(sizeof(float) * 25);
// The sky grid of shader_sources.cpp: 4 x 48 cells of two triangles.
constexpr GLsizei kSkyVertexCount = 4 * 48 * 6;

// With a buffer bound, GL's attribute and index calls read their pointer argument as a byte offset
// into that buffer, hence the cast.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

using Planes = std::array<glm::vec4, 6>;

// Takes the clip planes out of a view-projection matrix. A clip-space point is inside when x, y
// and z lie between -w and w, so a plane is the fourth matrix row plus or minus one of the other
// three. A world point is on the inner side when dot(plane.xyz, point) + plane.w is at least 0.
Planes FrustumPlanes(const glm::mat4& m) {
    // glm indexes the column first, so a row is gathered across the four columns.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Planes planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length turns plane values into world distances, which SphereVisible
    // can compare with a radius.
    for (glm::vec4& p : planes)
        p /= glm::length(glm::vec3(p));
    return planes;
}

// Rejects a sphere (centre in xyz, radius in w) when it lies wholly outside one plane. With radius
// 2, a centre 1.5 outside still passes and one 2.5 outside does not. A sphere near a frustum
// corner may pass without being in view, which costs a draw but loses no visible mesh.
bool SphereVisible(const Planes& planes, glm::vec4 sphere) {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), glm::vec3(sphere)) + p.w < -sphere.w)
            return false;
    }
    return true;
}

bool IsLit(const Material& m) {
    return m.shading == Shading::Lit;
}

// Materials this smooth or smoother get the per-pixel highlight: a tight highlight needs
// it, a broad faint one looks the same per vertex.
constexpr float kGlossySmoothness = 0.5f;

bool IsGlossy(const Material& m) {
    return m.smoothness >= kGlossySmoothness;
}

// Sort key from 0 to 3 that groups opaque items by program; textured and glossy gives 2 + 1 = 3.
// Unlit programs have no glossy version, so keys 0 and 1 mean the same program there. DrawView
// separates lit from unlit before it compares keys.
int ProgramKey(const Material& m) {
    return (m.texture.Get() != nullptr ? 2 : 0) + (IsGlossy(m) ? 1 : 0);
}

}  // namespace

Renderer::Renderer() {
    // Ids start at 1 and are shared by the renderers of the process. Nothing guards the counter,
    // so renderers have to be constructed one at a time.
    static uint64_t next = 1;
    _instanceId = next++;
}

Renderer::~Renderer() {
    if (gl::ContextGeneration() == 0)
        return;  // the context is gone; GL freed everything
    GLuint buffers[] = {_instanceBuffer, _dynamicVertices, _dynamicIndices, _vertices2D,
                        _indices2D};
    // GL ignores names that are 0 in these lists, so objects that were not created need no test of
    // their own.
    glDeleteBuffers(5, buffers);
    GLuint arrays[] = {_emptyVao, _dynamicVao, _vao2D};
    glDeleteVertexArrays(3, arrays);
}

// Rounds a light count up to a program size, so that a handful of compiled versions serves every
// count: 3 lights give variant 3 with 4 slots, 5 or more give variant 4 with 8. LightsOfVariant
// holds the sizes, and the two have to change together.
int Renderer::LitVariantFor(int localLights) {
    if (localLights <= 0)
        return 0;
    if (localLights == 1)
        return 1;
    if (localLights == 2)
        return 2;
    return localLights <= 4 ? 3 : 4;
}

// The index is not checked; it has to be a result of LitVariantFor.
int Renderer::LightsOfVariant(int variant) {
    constexpr int kLights[kLitVariants] = {0, 1, 2, 4, 8};
    return kLights[variant];
}

// Chooses by what the material needs. Light count and gloss matter to lit materials alone, so a
// glossy unlit material shares the plain unlit program.
Renderer::WorldProgram& Renderer::ProgramFor(const Material& material, int localLights) {
    const bool textured = material.texture.Get() != nullptr;
    if (!IsLit(material))
        return UnlitProgram(textured);
    return LitProgram(localLights, textured, IsGlossy(material));
}

// Compiles a version at its first use, so the first draw with a new mix of light count, texture
// and gloss pays for the build. The references returned stay the same across rebuilds, which lets
// DrawItems compare program addresses.
Renderer::WorldProgram& Renderer::LitProgram(int localLights, bool textured, bool glossy) {
    const int variant = LitVariantFor(localLights);
    WorldProgram& p = _lit[textured ? 1 : 0][glossy ? 1 : 0][variant];
    if (!p.built)
        BuildWorld(p, "lit", _worldVertexSource, _worldFragmentSource, true,
                   LightsOfVariant(variant), textured, glossy);
    return p;
}

Renderer::WorldProgram& Renderer::UnlitProgram(bool textured) {
    WorldProgram& p = _unlit[textured ? 1 : 0];
    if (!p.built)
        BuildWorld(p, "unlit", _worldVertexSource, _worldFragmentSource, false, 0, textured, false);
    return p;
}

// Compiles one version of the world shader by putting defines before its source. Lit, textured and
// 4 lights give LIT, TEXTURED and LOCAL_LIGHTS 4. On failure the error program takes the slot and
// the result is false, so callers that ignore the result still have something to draw with.
bool Renderer::BuildWorld(WorldProgram& target, const char* name, const char* vs, const char* fs,
                          bool lit, int localLights, bool textured, bool glossy) {
    std::string error;
    target.lit = lit;
    target.localLights = localLights;
    target.textured = textured;
    target.glossy = glossy;
    // Set before the outcome is known: a source that fails is then not compiled again, and logged
    // again, at the next draw.
    target.built = true;
    std::string defines =
        Format("{0}{1}{2}#define LOCAL_LIGHTS {3}\n", lit ? "#define LIT\n" : "",
               textured ? "#define TEXTURED\n" : "", glossy ? "#define GLOSSY\n" : "", localLights);
    if (target.program.Build(name, vs, fs, defines, &error)) {
        LookUpWorldUniforms(target);
        return true;
    }
    Debug::LogError(
        Format("{0}\nSurfaces using it are drawn flat magenta until it is fixed.", error));
    std::string fallbackError;
    if (!target.program.Build("error", shaders::kErrorVertex, shaders::kErrorFragment, "",
                              &fallbackError)) {
        Debug::LogError(fallbackError);
    }
    // The error program has locations of its own, so those of the failed source cannot be kept.
    LookUpWorldUniforms(target);
    _usingErrorProgram = true;
    return false;
}

// Locations belong to one linked program and have to be fetched again after a build. GL reports -1
// for a uniform the program does not use, and its glUniform calls ignore that location, so
// versions without lights or textures can share this one list.
void Renderer::LookUpWorldUniforms(WorldProgram& p) {
    const ShaderProgram& s = p.program;
    p.viewProjection = s.Uniform("uViewProjection");
    p.shadowMatrix = s.Uniform("uShadowMatrix");
    p.textureScale = s.Uniform("uTextureScale");
    p.texture = s.Uniform("uTexture");
    p.color = s.Uniform("uColor");
    p.emission = s.Uniform("uEmission");
    p.cameraPosition = s.Uniform("uCameraPosition");
    p.fogColor = s.Uniform("uFogColor");
    p.fogParams = s.Uniform("uFogParams");
    p.shadowMap = s.Uniform("uShadowMap");
    p.sunDirection = s.Uniform("uSunDirection");
    p.sunColor = s.Uniform("uSunColor");
    p.ambientSky = s.Uniform("uAmbientSky");
    p.ambientGround = s.Uniform("uAmbientGround");
    p.shadowParams = s.Uniform("uShadowParams");
    p.smoothness = s.Uniform("uSmoothness");
    p.lightPositionRange = s.Uniform("uLightPositionRange");
    p.lightColor = s.Uniform("uLightColor");
    p.lightDirection = s.Uniform("uLightDirection");
}

// Swaps the world shader sources while running. Marking the versions unbuilt makes LitProgram and
// UnlitProgram recompile them when next needed. Only the pointers are stored, so both strings have
// to stay alive for those later builds. The result covers the two plain versions built here; an
// error inside a TEXTURED or GLOSSY section shows up at first use.
bool Renderer::RebuildWorldPrograms(const char* vertexSource, const char* fragmentSource) {
    _usingErrorProgram = false;
    _worldVertexSource = vertexSource;
    _worldFragmentSource = fragmentSource;
    for (auto& byGloss : _lit) {
        for (auto& versions : byGloss) {
            for (WorldProgram& p : versions)
                p.built = false;
        }
    }
    for (WorldProgram& p : _unlit)
        p.built = false;
    bool lit =
        BuildWorld(_lit[0][0][0], "lit", vertexSource, fragmentSource, true, 0, false, false);
    bool unlit =
        BuildWorld(_unlit[0], "unlit", vertexSource, fragmentSource, false, 0, false, false);
    return lit && unlit;
}

// Needs a current GL context. The world programs are required, while a failed sky, shadow or 2D
// program is logged and that part of the picture is left out. False comes back when no world
// program is usable or GL reported errors.
bool Renderer::Init(const RendererSettings& settings, std::string* error) {
    _settings = settings;
    _usingErrorProgram = false;
    _worldVertexSource = shaders::kWorldVertex;
    _worldFragmentSource = shaders::kWorldFragment;

    // The results are ignored because a failed build still leaves the error program in the slot;
    // the validity test below asks whether even that one is missing.
    BuildWorld(_lit[0][0][0], "lit", _worldVertexSource, _worldFragmentSource, true, 0, false,
               false);
    BuildWorld(_unlit[0], "unlit", _worldVertexSource, _worldFragmentSource, false, 0, false,
               false);
    if (!_lit[0][0][0].program.IsValid() || !_unlit[0].program.IsValid()) {
        if (error != nullptr)
            *error = "no shader program builds on this GL; nothing can be drawn";
        return false;
    }
    std::string message;
    if (_sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, "", &message)) {
        _skyInverseViewProjection = _sky.Uniform("uInverseViewProjection");
        _skyTop = _sky.Uniform("uTop");
        _skyHorizon = _sky.Uniform("uHorizon");
        _skyBottom = _sky.Uniform("uBottom");
        _skyExponent = _sky.Uniform("uExponent");
        _skyFogColor = _sky.Uniform("uFogColor");
        _skyFogAmount = _sky.Uniform("uFogAmount");
    } else {
        Debug::LogError(message + "\nThe sky is drawn as a flat colour instead.");
    }
    // The shadow map is set up only once its program has built. DrawView tests both for validity
    // before it turns shadows on.
    if (_shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, "", &message)) {
        _shadowLightViewProjection = _shadow.Uniform("uLightViewProjection");
        if (!_shadowMap.Init(settings.shadowMapSize, &message)) {
            Debug::LogError(message + "; shadows are off.");
        }
    } else {
        Debug::LogError(message + "\nShadows are off.");
    }
    if (_program2D.Build("2d", shaders::k2DVertex, shaders::k2DFragment, "", &message)) {
        _2DScreenSize = _program2D.Uniform("uScreenSize");
        _2DTexture = _program2D.Uniform("uTexture");
    } else {
        Debug::LogError(message + "\nThe screen UI cannot be drawn.");
    }

    // A core profile context refuses to draw without a vertex array, so the sky, which reads no
    // vertex buffer, draws with this empty one.
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceBuffer);
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null; the empty name then matches neither driver and the renderer
    // takes the hardware path.
    std::string_view name = rendererName != nullptr ? rendererName : "";
    // A match switches on SettleShadowMapRead and the periodic flushes of CountDrawForFlush.
    _softwareRasteriser = name.find("llvmpipe") != std::string_view::npos ||
                          name.find("softpipe") != std::string_view::npos;
    // The list holds a single item, so filling it during a frame allocates nothing.
    _settleItem.reserve(1);

    glGenVertexArrays(1, &_dynamicVao);
    // A vertex array records the layout, the buffer bound at each attribute call and the index
    // buffer. UploadDynamic can therefore refill these two buffers without describing them again.
    // The model and normal matrix attributes stay disabled here, which is what lets DrawItems
    // supply them as constants.
    glBindVertexArray(_dynamicVao);
    glGenBuffers(1, &_dynamicVertices);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVertices);
    constexpr auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(attrib::kPosition);
    glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(attrib::kNormal);
    glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(DynamicVertex, normal)));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(attrib::kColor);
    // The four colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(attrib::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(offsetof(DynamicVertex, color)));
    glGenBuffers(1, &_dynamicIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _dynamicIndices);

    glGenVertexArrays(1, &_vao2D);
    glBindVertexArray(_vao2D);
    glGenBuffers(1, &_vertices2D);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices2D);
    constexpr auto stride2D = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(attrib::kPosition);
    glVertexAttribPointer(attrib::kPosition, 2, GL_FLOAT, GL_FALSE, stride2D,
                          Offset(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, stride2D,
                          Offset(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(attrib::kColor);
    glVertexAttribPointer(attrib::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride2D,
                          Offset(offsetof(Vertex2D, color)));
    glGenBuffers(1, &_indices2D);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices2D);
    // Unbinding keeps later index buffer bindings from being recorded in the 2D vertex array.
    glBindVertexArray(0);

    // Our front faces run clockwise on screen (see mesh_data.h).
    glFrontFace(GL_CW);
    // DrawView and Draw2D test this flag and return at once while it is false.
    _ready = gl::CheckErrors("renderer start-up");
    if (!_ready && error != nullptr)
        *error = "the GL reported errors while the renderer started";
    return _ready;
}

// Builds a shape the first time its exact parameters are asked for and shares the mesh afterwards.
// Floats are compared exactly, so radius 1 and radius 1.001 are two meshes. Entries are held by
// pointer, so a returned reference stays good while the cache grows.
const GpuMesh& Renderer::ShapeMesh(MeshShape shape, const ShapeParams& params) {
    auto key = std::make_tuple(static_cast<int>(shape), params.size.x, params.size.y, params.size.z,
                               params.radius, params.segments);
    auto it = _shapes.find(key);
    if (it == _shapes.end()) {
        it = _shapes.emplace(key, std::make_unique<GpuMesh>(BuildShape(shape, params))).first;
        // A plane has open edges, so DrawShadows must not cull its back: seen from behind by the
        // light, it would cast nothing.
        it->second->SetClosed(shape != MeshShape::Plane);
    }
    return *it->second;
}

// Call before the frame's views. A 0 x 0 target becomes 1 x 1, which keeps the scale factors above
// zero. The counters then add up over the DrawView and Draw2D calls until the next BeginFrame.
void Renderer::BeginFrame(glm::ivec2 targetSize) {
    _targetSize = glm::max(targetSize, glm::ivec2(1));
    _stats = {};
}

// Points the instance attributes of the bound vertex array at instance `first`, so a draw can
// start in the middle of the shared buffer. The vertex array has to be bound before the call. An
// instance takes 25 floats, or 100 bytes, so first = 3 starts at byte 300.
void Renderer::BindInstances(uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    size_t base = static_cast<size_t>(first) * kInstanceStride;
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(attrib::kModel + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              Offset(base + c * 4 * sizeof(float)));
    }
    // The normal matrix follows the 16 model floats, with its columns at floats 16, 19 and 22.
    // InstanceData has to keep that order.
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(attrib::kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                              Offset(base + (16 + c * 3) * sizeof(float)));
    }
}

void Renderer::UploadDynamic(const DrawList& list) {
    // The index buffer binding belongs to the vertex array, so this has to be bound before the
    // index upload below; otherwise the data would go to whatever index buffer was current.
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.DynamicVertices().size() * sizeof(DynamicVertex)),
                 list.DynamicVertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.DynamicIndices().size() * sizeof(uint32_t)),
                 list.DynamicIndices().data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

// Makes a program current and sends what stays the same for the whole view: camera, fog and, for
// lit versions, sun, ambient and local lights. DrawItems calls it when the program changes, and
// BindMaterial adds the rest.
void Renderer::UseWorldProgram(WorldProgram& p, const CameraView& view, const LightSet& lights,
                               const Environment& env, bool shadowsOn) {
    glUseProgram(p.program.Handle());
    _boundProgram = &p;
    // Uniform values are stored in the program, so even the same material has to be sent again
    // after a switch.
    _boundMaterial = nullptr;
    const CameraProjection& camera = view.projection;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(camera.ViewProjection()));
    glm::vec3 eye = camera.Position();
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(eye));
    glUniform1i(p.texture, 0);
    // The mode travels as a number: 0 no fog, 1 linear, 2 exponential, 3 for the remaining mode.
    float fogMode = !env.fog                              ? 0.0f
                    : env.fogMode == FogMode::Linear      ? 1.0f
                    : env.fogMode == FogMode::Exponential ? 2.0f
                                                          : 3.0f;
    glUniform4f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b, 1);
    glUniform4f(p.fogParams, fogMode, env.fogDensity, env.fogStartDistance, env.fogEndDistance);
    if (!p.lit)
        return;
    const DirectionalLight& sun = lights.sun;
    // The shader is given the direction towards the sun. The direction has to be non-zero even for
    // a disabled sun, since normalising a zero vector yields NaN.
    glm::vec3 toSun = -glm::normalize(sun.direction);
    // A disabled sun is sent as black, which avoids a program version without it.
    glm::vec3 sunColor = sun.enabled ? sun.color * sun.intensity : glm::vec3(0);
    glUniform3fv(p.sunDirection, 1, glm::value_ptr(toSun));
    glUniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
    glm::vec3 sky = glm::vec3(env.ambientSkyColor) * env.ambientIntensity;
    glm::vec3 ground = glm::vec3(env.ambientGroundColor) * env.ambientIntensity;
    glUniform3fv(p.ambientSky, 1, glm::value_ptr(sky));
    glUniform3fv(p.ambientGround, 1, glm::value_ptr(ground));
    // Unit 1 holds the shadow map and unit 0 the material texture; DrawView binds the depth
    // texture to match.
    glUniform1i(p.shadowMap, 1);
    if (shadowsOn) {
        glm::mat4 sampling = _shadowMap.SamplingMatrix();
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(sampling));
    }
    // Slots past the lights in use (a program for 4 drawing 3) hold black lights.
    std::array<glm::vec4, kMaxLocalLights> positions, colors, directions;
    for (int i = 0; i < p.localLights; ++i) {
        if (i >= lights.localCount) {
            // Filler lights get range 1 and a unit direction, so the slot still holds well-formed
            // values.
            positions[i] = glm::vec4(0, -1e4f, 0, 1);
            colors[i] = glm::vec4(0);
            directions[i] = glm::vec4(0, 0, 1, 0);
            continue;
        }
        const LocalLight& l = lights.local[i];
        // Range shares the vector with the position and is kept at 0.001 or more, so a light of
        // range 0 does not send a zero.
        positions[i] = glm::vec4(l.position, std::max(l.range, 1e-3f));
        // The fourth component tells the kinds apart: 1 for a spot, 0 otherwise.
        colors[i] = glm::vec4(l.color * l.intensity, l.kind == LocalLightKind::Spot ? 1 : 0);
        // spotAngle is the full cone in degrees, and the shader gets the cosine of half of it: 60
        // gives cos(30) = 0.866. The clamp to 1..179 keeps the half angle between 0 and 90
        // degrees, where the cosine stays positive.
        float halfAngle = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
        directions[i] = glm::vec4(glm::normalize(l.direction), std::cos(halfAngle));
    }
    if (p.localLights > 0) {
        glUniform4fv(p.lightPositionRange, p.localLights, glm::value_ptr(positions[0]));
        glUniform4fv(p.lightColor, p.localLights, glm::value_ptr(colors[0]));
        glUniform4fv(p.lightDirection, p.localLights, glm::value_ptr(directions[0]));
    }
}

// Sends one material's uniforms and changes GL state where it differs from the remembered state.
// UseWorldProgram has to have run for p, because glUniform writes to the current program.
void Renderer::BindMaterial(const WorldProgram& p, Material& material, bool shadowsOn) {
    _boundMaterial = &material;
    glUniform4fv(p.color, 1, glm::value_ptr(material.color));
    glUniform3f(p.emission, material.emission.r, material.emission.g, material.emission.b);
    glUniform2fv(p.textureScale, 1, glm::value_ptr(material.textureScale));
    if (p.textured) {
        glActiveTexture(GL_TEXTURE0);
        // The textured version was picked because this same pointer was not null, so no second
        // test is made.
        glBindTexture(GL_TEXTURE_2D, material.texture.Get()->MipmappedHandle());
    }
    if (p.lit) {
        glUniform1f(p.smoothness, std::clamp(material.smoothness, 0.0f, 1.0f));
        bool receive = shadowsOn && material.receiveShadows;
        // The bias is one and a half shadow texels, as a fraction of the map's depth range. A
        // texel of 0.04 units and a range of 60 give 0.04 * 1.5 / 60 = 0.001. The lower limit
        // avoids dividing by zero.
        float bias = _shadowMap.WorldTexel() * 1.5f / std::max(_shadowMap.DepthRange(), 1e-3f);
        glUniform4f(p.shadowParams, receive ? 1.0f : 0.0f, _lightsShadowStrength,
                    _shadowMap.TexelSize(), bias);
    }
    if (material.depthTest != _depthTestOn) {
        if (material.depthTest) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        _depthTestOn = material.depthTest;
    }
    // _cullState is 1 for on, 0 for off and -1 for unknown; -1 matches neither, so the next
    // material sets the state for certain.
    int cull = material.doubleSided ? 0 : 1;
    if (cull != _cullState) {
        if (cull != 0) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        _cullState = cull;
    }
    // Opaque materials leave the blend function alone, since they are drawn with blending off.
    if (material.transparent && material.additive != _additiveBlend) {
        if (material.additive) {
            // Adds the source times its alpha and keeps the target's alpha: 0.8 at alpha 0.5 over
            // 0.3 gives 0.7.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            // Mixes by alpha: 0.8 at alpha 0.5 over 0.3 gives 0.55. Alpha has its own factors so
            // that coverage builds up in the target: 0.5 over 0.5 gives 0.75, where the colour
            // factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        }
        _additiveBlend = material.additive;
    }
}

void Renderer::DrawSky(const CameraView& view, const Environment& env) {
    const Material* sky = env.skybox.Get();
    if (sky == nullptr || sky->shading != Shading::Skybox || !_sky.IsValid())
        return;
    // At the far plane with depth writes off, so every surface drawn later covers it.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth equals the far plane's, so a plain less-than test would reject the sky
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the screen grid winds the other way
    _cullState = 0;
    glUseProgram(_sky.Handle());
    glm::mat4 inverse = glm::inverse(view.projection.ViewProjection());
    glUniformMatrix4fv(_skyInverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform4fv(_skyTop, 1, glm::value_ptr(sky->skyTop));
    glUniform4fv(_skyHorizon, 1, glm::value_ptr(sky->skyHorizon));
    glUniform4fv(_skyBottom, 1, glm::value_ptr(sky->skyBottom));
    // Keeps an exponent of zero or below from reaching the shader.
    glUniform1f(_skyExponent, std::max(sky->skyExponent, 0.01f));
    glUniform4fv(_skyFogColor, 1, glm::value_ptr(env.fogColor));
    glUniform1f(_skyFogAmount, env.fog ? 0.85f : 0.0f);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, kSkyVertexCount);
    ++_stats.drawCalls;
    _boundProgram = nullptr;
}

// Draws _casters into the shadow map, one instanced call for each run that shares mesh and
// culling. DrawView has to have fitted the map, sorted the casters and uploaded their instances
// first. The caller also restores its own framebuffer and viewport afterwards.
void Renderer::DrawShadows(const DrawList& list) {
    _shadowMap.BeginRender();
    glUseProgram(_shadow.Handle());
    glUniformMatrix4fv(_shadowLightViewProjection, 1, GL_FALSE,
                       glm::value_ptr(_shadowMap.LightViewProjection()));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, further on surfaces that slope steeply to it, so
    // that a surface does not shade itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    const auto& meshes = list.Meshes();
    // Closed, single-sided meshes can lose their back faces without changing their outline. Open
    // meshes and double-sided materials need both sides to cast a shadow.
    auto culled = [&](const Item& item) {
        const MeshDraw& d = meshes[item.index];
        return d.mesh->IsClosed() && !d.material->doubleSided;
    };
    // -1 equals neither value, so the first batch sets the culling state whatever it was before.
    int cullState = -1;
    for (size_t i = 0; i < _casters.size();) {
        const GpuMesh* mesh = meshes[_casters[i].index].mesh;
        const bool cull = culled(_casters[i]);
        size_t j = i + 1;
        while (j < _casters.size() && meshes[_casters[j].index].mesh == mesh &&
               culled(_casters[j]) == cull)
            ++j;
        if (static_cast<int>(cull) != cullState) {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            cullState = cull;
        }
        glBindVertexArray(mesh->VertexArray());
        // The run's instances were numbered one after another, so the first one's number is
        // enough.
        BindInstances(_casters[i].instance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++_stats.drawCalls;
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    _cullState = 0;
    _boundProgram = nullptr;
}

// Draws items in the order given and merges neighbours alone, so the back-to-front order of
// transparent surfaces survives. Three items of mesh A followed by one of mesh B, all of one
// material, become two calls. How much is merged depends on DrawView's sorting.
void Renderer::DrawItems(const std::vector<Item>& items, const DrawList& list,
                         const CameraView& view, const LightSet& lights, const Environment& env,
                         bool shadowsOn) {
    const auto& meshes = list.Meshes();
    const auto& dynamics = list.Dynamics();
    GLuint boundVao = 0;
    for (size_t i = 0; i < items.size();) {
        const Item& item = items[i];
        Material& material =
            item.dynamic ? *dynamics[item.index].material : *meshes[item.index].material;
        WorldProgram& program = ProgramFor(material, lights.localCount);
        if (_boundProgram != &program)
            UseWorldProgram(program, view, lights, env, shadowsOn);
        // A program switch clears _boundMaterial, so this test also catches an unchanged material
        // under a new program.
        if (_boundMaterial != &material)
            BindMaterial(program, material, shadowsOn);
        if (item.dynamic) {
            if (boundVao != _dynamicVao) {
                glBindVertexArray(_dynamicVao);
                boundVao = _dynamicVao;
                // Dynamic geometry is already in world space: identity instance matrices
                // through the attributes' constant values.
                for (GLuint c = 0; c < 4; ++c) {
                    // Constant attribute values are context state outside the vertex array, so
                    // they are set again at each change to the dynamic one. The comparisons turn
                    // into 1 or 0 and give the identity's columns.
                    glVertexAttrib4f(attrib::kModel + c, c == 0, c == 1, c == 2, c == 3);
                }
                for (GLuint c = 0; c < 3; ++c) {
                    glVertexAttrib3f(attrib::kNormalMatrix + c, c == 0, c == 1, c == 2);
                }
            }
            // Dynamic draws of one material whose indices follow on (world-space labels
            // added back to front) are one call.
            const DynamicDraw& d = dynamics[item.index];
            uint32_t indexCount = d.indexCount;
            size_t j = i + 1;
            // A draw of 6 indices from index 30 takes in a next one that starts at 36, giving 12
            // indices in one call. A gap, another material or a mesh ends the run.
            while (j < items.size() && items[j].dynamic) {
                const DynamicDraw& next = dynamics[items[j].index];
                if (next.material != &material || next.firstIndex != d.firstIndex + indexCount)
                    break;
                indexCount += next.indexCount;
                ++j;
            }
            // The start is passed in bytes: index 30 is at byte 120.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                           Offset(d.firstIndex * sizeof(uint32_t)));
            ++_stats.drawCalls;
            _stats.triangles += static_cast<int>(indexCount / 3);
            CountDrawForFlush();
            i = j;
            continue;
        }
        const GpuMesh* mesh = meshes[item.index].mesh;
        size_t j = i + 1;
        // A run needs the same mesh and material; differing matrices are fine, as they come from
        // the instance buffer.
        while (j < items.size() && !items[j].dynamic && meshes[items[j].index].mesh == mesh &&
               meshes[items[j].index].material == &material) {
            ++j;
        }
        if (boundVao != mesh->VertexArray()) {
            glBindVertexArray(mesh->VertexArray());
            boundVao = mesh->VertexArray();
            // The colour attribute is off for meshes: its constant value is white.
            glVertexAttrib4f(attrib::kColor, 1, 1, 1, 1);
        }
        // Runs even when the vertex array is unchanged, because a second batch of the same mesh
        // starts at another instance.
        BindInstances(item.instance);
        auto count = static_cast<GLsizei>(j - i);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->IndexCount(), GL_UNSIGNED_INT, nullptr, count);
        ++_stats.drawCalls;
        _stats.triangles += mesh->IndexCount() / 3 * count;
        CountDrawForFlush();
        i = j;
    }
}

// Mesa's software rasteriser makes the first draw that reads a freshly drawn shadow map
// wait until everything queued for the frame so far is drawn, and it starts drawing a
// frame only when the frame is flushed. So: read the map once, through a zero-pixel draw,
// before anything else is queued (the wait then covers the shadow map alone), and flush
// every few draws so its threads draw the view while we keep submitting.
constexpr int kDrawsPerSoftwareFlush = 16;

// Uses the first opaque lit mesh in view as the reader and does nothing when there is none. The
// scissor test has to be on already, and the caller has to set the real rectangle, program and
// material state again afterwards.
void Renderer::SettleShadowMapRead(const DrawList& list, const CameraView& view,
                                   const LightSet& lights, const Environment& env) {
    auto receiver = std::find_if(_opaque.begin(), _opaque.end(), [&](const Item& item) {
        return !item.dynamic && IsLit(*list.Meshes()[item.index].material);
    });
    if (receiver == _opaque.end())
        return;
    // The counters are put back at the end, so the extra draw does not show in the statistics.
    const RenderStats counted = _stats;
    _settleItem.assign(receiver, receiver + 1);
    glScissor(0, 0, 0, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap.DepthTexture());
    glActiveTexture(GL_TEXTURE0);
    DrawItems(_settleItem, list, view, lights, env, true);
    _stats = counted;
}

// Returns at once on other drivers without advancing the counter. On a software one, the sixteenth
// draw since the last flush triggers the next, and the count carries on from one view to the next.
void Renderer::CountDrawForFlush() {
    if (!_softwareRasteriser || ++_drawsSinceFlush < kDrawsPerSoftwareFlush)
        return;
    glFlush();
    _drawsSinceFlush = 0;
}

// Renders one camera into the framebuffer bound at the call: cull and sort, fit the shadow map,
// upload instances, draw shadows, clear, then opaque surfaces, sky and transparent ones. The
// upload comes before the shadow pass because both passes read the same buffer.
void Renderer::DrawView(const CameraView& view, const LightSet& lights,
                        const Environment& environment, const DrawList& list,
                        glm::vec2 screenSize) {
    if (!_ready)
        return;
    // Remembered because the shadow pass draws elsewhere; it is bound again before the view is
    // drawn.
    GLint targetFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &targetFramebuffer);
    const CameraProjection& camera = view.projection;
    const auto& meshes = list.Meshes();
    const auto& dynamics = list.Dynamics();

    // Cull and sort.
    const Planes planes = FrustumPlanes(camera.ViewProjection());
    const glm::mat4& viewMatrix = camera.View();
    _opaque.clear();
    _transparent.clear();
    _casters.clear();
    for (uint32_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& d = meshes[i];
        // Casters are gathered before the frustum test, since an object outside the view can still
        // throw a shadow into it.
        if (d.castShadows && !d.material->transparent && IsLit(*d.material)) {
            _casters.push_back({i, 0, 0, false});
        }
        if (!SphereVisible(planes, d.sphere)) {
            ++_stats.meshesCulled;
            continue;
        }
        // View-space z of the sphere's centre. The transparent sort draws larger values first, so
        // z grows away from the camera here.
        float depth = (viewMatrix * glm::vec4(glm::vec3(d.sphere), 1)).z;
        (d.material->transparent ? _transparent : _opaque).push_back({i, 0, depth, false});
    }
    // Dynamic draws skip the frustum test and go to a list whatever their position.
    for (uint32_t i = 0; i < dynamics.size(); ++i) {
        const DynamicDraw& d = dynamics[i];
        float depth = (viewMatrix * glm::vec4(d.center, 1)).z;
        (d.material->transparent ? _transparent : _opaque).push_back({i, 0, depth, true});
    }
    auto materialOf = [&](const Item& item) {
        return item.dynamic ? dynamics[item.index].material : meshes[item.index].material;
    };
    // Groups by lit, program, material and mesh, so DrawItems switches as little as possible and
    // finds long runs. Pointer order means nothing in itself; it just brings equal ones together.
    std::sort(_opaque.begin(), _opaque.end(), [&](const Item& a, const Item& b) {
        const Material* ma = materialOf(a);
        const Material* mb = materialOf(b);
        bool la = IsLit(*ma), lb = IsLit(*mb);
        if (la != lb)
            return la > lb;
        // Materials of one program together: one program switch for each.
        int pa = ProgramKey(*ma), pb = ProgramKey(*mb);
        if (pa != pb)
            return pa < pb;
        if (ma != mb)
            return ma < mb;
        if (a.dynamic != b.dynamic)
            return a.dynamic < b.dynamic;
        // List order keeps index ranges that follow on next to each other, so DrawItems can join
        // them.
        if (a.dynamic)
            return a.index < b.index;
        return meshes[a.index].mesh < meshes[b.index].mesh;
    });
    // Back to front; surfaces drawn over the scene (no depth test) after all the others, in
    // their sort order. Equal depths keep the list's order (a world canvas's layers).
    auto overOrder = [&](const Item& item) {
        return item.dynamic ? dynamics[item.index].sortOrder : 0;
    };
    std::sort(_transparent.begin(), _transparent.end(), [&](const Item& a, const Item& b) {
        bool overA = !materialOf(a)->depthTest, overB = !materialOf(b)->depthTest;
        // When just one of the two ignores depth, a goes first if b is that one.
        if (overA != overB)
            return overB;
        if (overA && overOrder(a) != overOrder(b))
            return overOrder(a) < overOrder(b);
        if (a.depth != b.depth)
            return a.depth > b.depth;
        if (a.dynamic != b.dynamic)
            return a.dynamic < b.dynamic;
        // std::sort may swap items that compare equal, so the list position settles ties and keeps
        // layers from flickering between frames.
        return a.index < b.index;
    });

    // Shadow casters inside the light's cover.
    const DirectionalLight& sun = lights.sun;
    bool shadowsOn = sun.enabled && sun.shadows && _shadowMap.IsValid() && _shadow.IsValid() &&
                     environment.shadowDistance > 0;
    if (shadowsOn) {
        // Fit has to run first: the cover sphere used for culling here and the matrices used later
        // depend on it.
        _shadowMap.Fit(camera, sun.direction, environment.shadowDistance);
        glm::vec4 cover = _shadowMap.CoverSphere();
        glm::vec3 direction = glm::normalize(sun.direction);
        auto last = std::remove_if(_casters.begin(), _casters.end(), [&](const Item& item) {
            glm::vec4 s = meshes[item.index].sphere;
            glm::vec3 offset = glm::vec3(s) - glm::vec3(cover);
            // Distance from the light's axis through the cover centre.
            glm::vec3 across = offset - direction * glm::dot(offset, direction);
            // Distance along the light does not count, because a caster far towards the sun can
            // still shade the cover. With a cover radius of 20 and a caster radius of 1, one 15
            // across and 100 along stays, while one 22 across goes.
            return glm::length(across) > cover.w + s.w;
        });
        _casters.erase(last, _casters.end());
        // Puts casters of one mesh and the same culling side by side, which gives DrawShadows its
        // batches.
        std::sort(_casters.begin(), _casters.end(), [&](const Item& a, const Item& b) {
            const MeshDraw& da = meshes[a.index];
            const MeshDraw& db = meshes[b.index];
            if (da.mesh != db.mesh)
                return da.mesh < db.mesh;
            return da.material->doubleSided < db.material->doubleSided;
        });
        // With no casters left, the shadow pass is skipped and materials are told not to receive
        // shadows.
        shadowsOn = !_casters.empty();
    }
    _stats.shadowCasters += static_cast<int>(_casters.size());

    // Instance data in draw order, so every batch is one contiguous range.
    _instances.clear();
    // Numbers the mesh items in list order and stores their matrices. Dynamic items are skipped,
    // being in world space already. A mesh that is both visible and a caster gets two entries,
    // since the lists are sorted differently.
    auto assign = [&](std::vector<Item>& items) {
        for (Item& item : items) {
            if (item.dynamic)
                continue;
            item.instance = static_cast<uint32_t>(_instances.size());
            const glm::mat4& model = meshes[item.index].model;
            glm::mat3 basis(model);
            float det = glm::determinant(basis);
            // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
            // scales the normal's x by 0.5. A mesh flattened to zero thickness has no inverse, so
            // its plain basis is used instead.
            glm::mat3 normal = std::abs(det) > 1e-12f ? glm::inverseTranspose(basis) : basis;
            InstanceData data;
            std::copy_n(glm::value_ptr(model), 16, data.model);
            std::copy_n(glm::value_ptr(normal), 9, data.normal);
            _instances.push_back(data);
        }
    };
    assign(_opaque);
    assign(_transparent);
    if (shadowsOn)
        assign(_casters);
    _stats.meshesDrawn += static_cast<int>(_opaque.size() + _transparent.size());
    if (!_instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_instances.size() * sizeof(InstanceData)),
                     _instances.data(), GL_STREAM_DRAW);
    }
    if (!dynamics.empty())
        UploadDynamic(list);

    // Kept in a member for BindMaterial, which is not given the lights.
    _lightsShadowStrength = std::clamp(sun.shadowStrength, 0.0f, 1.0f);
    if (shadowsOn)
        DrawShadows(list);

    // The camera's rectangle on this target.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFramebuffer));
    glm::vec4 rect = camera.PixelRect();
    // The camera's rectangle is in screen pixels, and the target may be larger. With a screen 1280
    // wide and a target of 2560, x = 640 becomes 1280. The lower limit prevents a division by
    // zero.
    glm::vec2 toTarget = glm::vec2(_targetSize) / glm::max(screenSize, glm::vec2(1));
    auto x = static_cast<GLint>(std::lround(rect.x * toTarget.x));
    auto y = static_cast<GLint>(std::lround(rect.y * toTarget.y));
    auto w = static_cast<GLsizei>(std::lround(rect.z * toTarget.x));
    auto h = static_cast<GLsizei>(std::lround(rect.w * toTarget.y));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this keeps a camera from wiping its
    // neighbours' parts of the target.
    glEnable(GL_SCISSOR_TEST);
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
    _cullState = -1;
    if (shadowsOn && _softwareRasteriser) {
        glEnable(GL_DEPTH_TEST);
        _depthTestOn = true;
        SettleShadowMapRead(list, view, lights, environment);
    }
    glScissor(x, y, w, h);
    // glClear obeys the write masks as well; with depth writes off it would leave the old depth in
    // place.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (view.clear) {
        // This colour is what remains if DrawSky draws nothing: the environment's own, or the
        // material's when its shading is not Skybox.
        case ClearMode::Skybox: {
            glm::vec4 sky = environment.skyColor;
            const Material* skybox = environment.skybox.Get();
            if (skybox != nullptr && skybox->shading != Shading::Skybox)
                sky = skybox->color;
            glClearColor(sky.r, sky.g, sky.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case ClearMode::SolidColor:
            glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b,
                         view.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours of earlier views, so this camera's surfaces land on top of them.
        case ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }

    glEnable(GL_DEPTH_TEST);
    _depthTestOn = true;
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The settling draw may have left a program and material marked as bound, so they are
    // forgotten before the real draws.
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
    _cullState = -1;
    // The surfaces, then the sky at the far plane behind them (writing no depth): the depth
    // test leaves it only the pixels it shows. No depth pre-pass: with lighting per vertex,
    // shading pixels that a nearer surface covers later costs less than drawing every mesh
    // twice (measured on the showcase).
    if (shadowsOn) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _shadowMap.DepthTexture());
        glActiveTexture(GL_TEXTURE0);
    }
    DrawItems(_opaque, list, view, lights, environment, shadowsOn);
    if (view.clear == ClearMode::Skybox) {
        DrawSky(view, environment);
        _depthTestOn = true;
        glDepthMask(GL_TRUE);
        _boundProgram = nullptr;
        _boundMaterial = nullptr;
    }

    glEnable(GL_BLEND);
    // Matches _additiveBlend = false below, so the first additive material switches the function.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _additiveBlend = false;
    // Transparent surfaces are still hidden by nearer opaque ones, but write no depth, so they do
    // not cut out one another.
    glDepthMask(GL_FALSE);
    DrawItems(_transparent, list, view, lights, environment, shadowsOn);
    // The last material may have switched the depth test off, as surfaces drawn over the scene do.
    if (!_depthTestOn) {
        glEnable(GL_DEPTH_TEST);
        _depthTestOn = true;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Draws the painter's commands in order over the whole target, without depth, into the framebuffer
// that is bound. Call it after the views it should cover. Later commands land on top of earlier
// ones.
void Renderer::Draw2D(const Painter2D& painter) {
    if (!_ready || !_program2D.IsValid() || painter.Commands().empty())
        return;
    glViewport(0, 0, _targetSize.x, _targetSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    _cullState = 0;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program2D.Handle());
    _boundProgram = nullptr;
    glm::vec2 screen = painter.ScreenSize();
    glUniform2f(_2DScreenSize, screen.x, screen.y);
    glUniform1i(_2DTexture, 0);
    glBindVertexArray(_vao2D);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices2D);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(painter.Vertices().size() * sizeof(Vertex2D)),
                 painter.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(painter.Indices().size() * sizeof(uint32_t)),
                 painter.Indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const glm::vec2 toTarget = glm::vec2(_targetSize) / glm::max(screen, glm::vec2(1));
    // -1 stands for unknown, so the first command sets the scissor test even when it has no clip.
    int scissorState = -1;
    for (const DrawCommand2D& command : painter.Commands()) {
        if (command.indexCount == 0)
            continue;
        // A negative clip index means unclipped; others have to be valid positions in the
        // painter's clip list.
        if (command.clip >= 0) {
            const Rect2D& r = painter.Clips()[command.clip];
            if (scissorState != 1)
                glEnable(GL_SCISSOR_TEST);
            scissorState = 1;
            // Edges round outwards so that partly covered pixels are kept: 10.4 to 20.2 becomes 10
            // to 21.
            auto x0 = static_cast<GLint>(std::floor(r.x * toTarget.x));
            auto y0 = static_cast<GLint>(std::floor(r.y * toTarget.y));
            auto x1 = static_cast<GLint>(std::ceil(r.XMax() * toTarget.x));
            auto y1 = static_cast<GLint>(std::ceil(r.YMax() * toTarget.y));
            // glScissor rejects negative sizes; an inverted rectangle gets size 0 and draws
            // nothing.
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else if (scissorState != 0) {
            glDisable(GL_SCISSOR_TEST);
            scissorState = 0;
        }
        glBindTexture(GL_TEXTURE_2D, command.texture->Handle());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       Offset(command.firstIndex * sizeof(uint32_t)));
        ++_stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
