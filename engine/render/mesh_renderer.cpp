// MeshRenderer: mesh data loading, shared and own materials, GPU mesh caching.
#include "engine/render/mesh_renderer.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"

namespace engine {

// Loads, checks and draws-prepares the mesh of a renderer component. Scene JSON passes through
// FieldCodec<MeshSource>, which hands the arrays to MeshFromArrays, and Validate checks the shape
// fields when no mesh data replaces them. Awake must run before OnEnable and OnDisable, because it
// fetches the render module they use, and it also resolves the material. At draw time GpuMeshFor
// returns a cached GPU mesh and renews it when the fields or the renderer have changed.
CQ_REGISTER_COMPONENT(MeshRenderer)

void FieldCodec<MeshSource>::Load(MeshSource& v, const Json& j, LoadContext& c,
                                  std::string_view f) {
    // Null clears the mesh, so the renderer goes back to its procedural shape.
    if (j.is_null()) {
        v = MeshSource{};
        return;
    }
    if (!j.is_object())
        return c.Error(f, "expected mesh data (vertices, triangles), got " + JsonKind(j));
    // Unknown keys are refused so that a misspelled optional list, such as "normal", is reported
    // and not silently ignored.
    for (const auto& [key, value] : j.items()) {
        if (key != "vertices" && key != "triangles" && key != "normals" && key != "uv") {
            return c.Error(f, "unknown mesh entry \"" + key +
                                  "\" (expected vertices, triangles, normals, uv)");
        }
    }
    // Reads a list of n-float points into `out`. A missing key counts as success and leaves `out`
    // empty, which MeshFromArrays takes as not given; the required keys are therefore checked
    // separately. Floats are written through the address of the first component, so n must match
    // the vector type: 3 for vec3, 2 for vec2.
    auto readPoints = [&](const char* key, auto& out, int n) {
        if (!j.contains(key))
            return true;
        const Json& list = j[key];
        if (!list.is_array()) {
            c.Error(std::string(f) + "." + key, "expected a list, got " + JsonKind(list));
            return false;
        }
        out.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // Names the exact entry in errors, for example "mesh.vertices[2]" when the field is
            // "mesh".
            std::string field = std::string(f) + "." + key + "[" + std::to_string(i) + "]";
            if (!LoadFloats(list[i], &out[i][0], n, c, field))
                return false;
        }
        return true;
    };
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<int> triangles;
    if (!j.contains("vertices") || !j.contains("triangles")) {
        return c.Error(f, "mesh data needs both \"vertices\" and \"triangles\"");
    }
    if (!readPoints("vertices", positions, 3) || !readPoints("normals", normals, 3) ||
        !readPoints("uv", uvs, 2)) {
        return;
    }
    const Json& tris = j["triangles"];
    if (!tris.is_array())
        return c.Error(std::string(f) + ".triangles", "expected a list of vertex numbers");
    for (const Json& index : tris) {
        if (!index.is_number_integer()) {
            return c.Error(std::string(f) + ".triangles",
                           "expected whole vertex numbers, got " + JsonKind(index));
        }
        triangles.push_back(index.get<int>());
    }
    // Filled apart from `v`, which is assigned only after the checks pass; refused data leaves the
    // earlier mesh in place.
    auto data = std::make_shared<MeshData>();
    std::string error;
    if (!MeshFromArrays(positions, normals, uvs, triangles, data.get(), &error)) {
        return c.Error(f, error);
    }
    v.data = std::move(data);
}

// Writes a form that Load accepts, with null for no mesh. Normals and texture coordinates are
// written even if the source had none, so a reload takes the computed normals as given ones.
Json FieldCodec<MeshSource>::Dump(const MeshSource& v) {
    if (v.data == nullptr)
        return nullptr;
    Json vertices = Json::array(), normals = Json::array(), uvs = Json::array();
    for (const MeshVertex& vertex : v.data->vertices) {
        vertices.push_back({vertex.position.x, vertex.position.y, vertex.position.z});
        normals.push_back({vertex.normal.x, vertex.normal.y, vertex.normal.z});
        uvs.push_back({vertex.uv.x, vertex.uv.y});
    }
    return Json{
        {"vertices", vertices}, {"normals", normals}, {"uv", uvs}, {"triangles", v.data->indices}};
}

void MeshRenderer::Reflect(Reflector<MeshRenderer>& r) {
    r.Field("shape", &MeshRenderer::shape)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("segments", &MeshRenderer::segments)
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Check(&MeshRenderer::Validate);
}

void MeshRenderer::Validate(const MeshRenderer& r, FieldProblems& problems) {
    if (!r.mesh.IsEmpty())
        return;  // a mesh from data replaces the shape and its settings
    const glm::vec3 size = r.size;
    // The negated comparison also catches NaN, which would slip through a plain "<= 0" test.
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) {
        problems.Add("size", Format("size ({0}, {1}, {2}) must be above zero on every axis", size.x,
                                    size.y, size.z));
    }
    // The radius is checked for the rounded box alone; for other shapes a negative value raises no
    // problem.
    if (r.shape == MeshShape::RoundedBox && !(r.radius >= 0))
        problems.Add("radius", Format("radius {0} must be 0 or more", r.radius));
    const SegmentRange range = SegmentsOf(r.shape);
    // A range whose max is 0 skips the check, so `segments` may then hold any number.
    if (range.max > 0 && (r.segments < range.min || r.segments > range.max)) {
        problems.Add("segments", Format("segments {0} must be from {1} to {2} for a {3}",
                                        r.segments, range.min, range.max, EnumName(r.shape)));
    }
}

void MeshRenderer::Awake() {
    // OnEnable and OnDisable use this pointer without a null check, so it has to be set here
    // first.
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    // Scene data was checked by the loader; this catches renderers set up in code.
    FieldProblems problems;
    Validate(*this, problems);
    if (!problems.Empty()) {
        Debug::LogError(Format("MeshRenderer on '{0}': {1}; drawing it clamped", gameObject->Path(),
                               problems.Text()));
    }
    _module->Assets().Resolve(material, GetEngine().GetResources(), _module->DefaultMaterial(),
                              "MeshRenderer on '" + gameObject->Path() + "'");
}

void MeshRenderer::OnEnable() {
    _module->Register(*this);
}
void MeshRenderer::OnDisable() {
    _module->Unregister(*this);
}

// Dropping the ownership flag makes the next GetMaterial copy the new material, so edits made
// through it do not reach the other users. Before Awake there is no module yet, and Awake does the
// resolving.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> shared) {
    material = MaterialRef(std::move(shared));
    _ownsMaterial = false;
    if (_module != nullptr) {
        _module->Assets().Resolve(material, GetEngine().GetResources(), _module->DefaultMaterial(),
                                  "MeshRenderer");
    }
}

// The first call swaps the shared material for a copy; later calls return that same copy until
// SetSharedMaterial replaces it. A renderer with its own copy no longer shares a material with the
// others.
Material& MeshRenderer::GetMaterial() {
    if (!_ownsMaterial) {
        // With no material set, the copy starts from a default-constructed Material.
        Material copy = material.Get() != nullptr ? *material.Get() : Material{};
        copy.name += " (instance)";
        material = MaterialRef(std::make_shared<Material>(std::move(copy)));
        _ownsMaterial = true;
    }
    return *material.Get();
}

// Only stores the data; the upload waits until GpuMeshFor is called with a renderer.
void MeshRenderer::SetMesh(MeshData data) {
    mesh.data = std::make_shared<const MeshData>(std::move(data));
}

// With mesh data this walks the vertices on each call, as nothing is cached.
Bounds MeshRenderer::LocalBounds() const {
    if (mesh.data != nullptr)
        return mesh.data->ComputeBounds();
    // Sizes at or below zero are raised to a tiny positive extent, so the box never turns inside
    // out.
    glm::vec3 half = glm::max(size, glm::vec3(1e-4f)) * 0.5f;
    if (shape == MeshShape::Plane)
        half.y = 0;
    // A sphere takes its radius from size.x alone: size (2, 5, 5) gives half extents of 1 on the
    // three axes.
    if (shape == MeshShape::Sphere)
        half = glm::vec3(half.x);
    if (shape == MeshShape::Cylinder || shape == MeshShape::Cone || shape == MeshShape::Capsule) {
        // Round shapes use size.x for their depth as well. A capsule is at least as tall as its
        // diameter: size (2, 1, 2) has half height 0.5, raised to 1.
        half = {half.x, std::max(half.y, shape == MeshShape::Capsule ? half.x : 0.0f), half.x};
    }
    return {-half, half};
}

// Mesh data gets a GpuMesh owned by this component, while procedural shapes borrow one from the
// renderer. The returned pointer can go stale once a later call renews the cache.
const GpuMesh* MeshRenderer::GpuMeshFor(Renderer& renderer) {
    if (mesh.data != nullptr) {
        // Uploads again when the data object or the renderer differs from the one last used.
        if (_ownGpu == nullptr || _gpuData != mesh.data.get() ||
            _gpuRenderer != renderer.InstanceId()) {
            _ownGpu = std::make_unique<GpuMesh>(*mesh.data);
            _gpuData = mesh.data.get();
            _gpuRenderer = renderer.InstanceId();
        }
        return _ownGpu.get();
    }
    ShapeParams params = Params();
    // `_gpu` belongs to the renderer's shapes, so a change of renderer forces a new lookup. A
    // non-null `_gpuData` means the last mesh came from data, which also calls for one.
    if (_gpu == nullptr || _gpuRenderer != renderer.InstanceId() || _gpuShape != shape ||
        !(_gpuParams == params) || _gpuData != nullptr) {
        _gpu = &renderer.ShapeMesh(shape, params);
        _gpuRenderer = renderer.InstanceId();
        _gpuShape = shape;
        _gpuParams = params;
        // Leaving data mode: forget the data pointer and free the mesh uploaded for it.
        _gpuData = nullptr;
        _ownGpu.reset();
    }
    return _gpu;
}

}  // namespace engine
