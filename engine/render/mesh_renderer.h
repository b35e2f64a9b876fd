// MeshRenderer: draws a mesh with a material at its object's transform. The mesh is a
// procedural shape (shape + size, radius, segments) or, when given, a mesh from data.
// `material` is shared: renderers with the same material draw in one batch, and changing
// it changes all of them. GetMaterial() gives this renderer its own copy first.
//
// Scene data:
//   {"type": "MeshRenderer", "shape": "RoundedBox", "size": [2.4, 2.6, 6], "radius": 0.15,
//    "material": {"color": "#D9822B"}, "castShadows": true}
//   {"type": "MeshRenderer", "mesh": {"vertices": [[0,0,0], [1,0,0], [0,1,0]],
//    "triangles": [0, 2, 1]}, "material": "materials/Flag"}
// Mesh data: "vertices", "triangles" (three vertex numbers each, clockwise seen from the
// front), optional "normals" and "uv" (one per vertex). Bad data is refused at load.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/material_ref.h"
#include "engine/render/procedural_mesh.h"

namespace engine {

class RenderModule;
class Renderer;

// Mesh data from a scene, already checked.
struct MeshSource {
    std::shared_ptr<const MeshData> data;
    bool IsEmpty() const { return data == nullptr; }
};

template <>
struct FieldCodec<MeshSource> {
    static void Load(MeshSource& v, const Json& j, LoadContext& c, std::string_view f);
    static Json Dump(const MeshSource& v);
    static void Copy(MeshSource& d, const MeshSource& s, CloneContext&) { d = s; }
};

class MeshRenderer : public Behaviour {
  public:
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1};
    float radius = 0.1f;  // rounded box edges
    int segments = 16;    // around round shapes
    MeshSource mesh;      // replaces the shape when set
    MaterialRef material;
    bool castShadows = true;

    // The shared material (never null once awake).
    Material* SharedMaterial() const { return material.Get(); }
    void SetSharedMaterial(std::shared_ptr<Material> shared);
    // This renderer's own material: copied from the shared one on first use, so changes
    // affect this renderer only.
    Material& GetMaterial();
    // Replaces the mesh with one built in code.
    void SetMesh(MeshData data);

    // The mesh's bounds in the object's space (no GL needed).
    Bounds LocalBounds() const;
    // The GPU mesh to draw, built or fetched for this renderer.
    const GpuMesh* GpuMeshFor(Renderer& renderer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<MeshRenderer>& r);
    // What cannot be drawn as given: a procedural size that is not above zero on every
    // axis, a negative edge radius, segments outside the shape's range. The loader refuses
    // such data; a renderer set up in code logs it when it wakes and draws it clamped.
    static void Validate(const MeshRenderer& renderer, FieldProblems& problems);

  private:
    ShapeParams Params() const { return {size, radius, segments}; }

    RenderModule* _module = nullptr;
    bool _ownsMaterial = false;
    // What the GPU mesh was made from, to notice changes of the fields.
    uint64_t _gpuRenderer = 0;  // Renderer::InstanceId of the cached mesh
    const GpuMesh* _gpu = nullptr;
    MeshShape _gpuShape = MeshShape::Box;
    ShapeParams _gpuParams;
    const MeshData* _gpuData = nullptr;
    std::unique_ptr<GpuMesh> _ownGpu;  // for meshes from data
};

}  // namespace engine
