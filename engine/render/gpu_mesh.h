// A mesh uploaded to GL: one interleaved vertex buffer (position, normal, uv), one index
// buffer and a vertex array that also has the per-instance attributes the renderer streams
// (model matrix and normal matrix) wired to whatever instance buffer is bound at draw time.
#pragma once

#include <cstdint>

#include "engine/render/gl.h"
#include "engine/render/mesh_data.h"

namespace engine {

// Attribute slots shared by the shaders and the vertex arrays.
namespace attrib {
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kUv = 2;
constexpr GLuint kColor = 3;         // dynamic geometry (lines, sprites, 2D)
constexpr GLuint kModel = 4;         // 4 slots: 4..7
constexpr GLuint kNormalMatrix = 8;  // 3 slots: 8..10
}  // namespace attrib

class GpuMesh {
  public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data) { Upload(data); }
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Upload(const MeshData& data);

    GLuint VertexArray() const { return _vao; }
    GLsizei IndexCount() const { return _indexCount; }
    const Bounds& LocalBounds() const { return _bounds; }
    bool IsValid() const { return _vao != 0 && _indexCount > 0; }
    // A closed surface (a solid): the faces turned towards the light are the nearest to
    // it, so the shadow map needs only those (half the drawing). Open meshes (planes,
    // meshes from files) cast from both sides.
    bool IsClosed() const { return _closed; }
    void SetClosed(bool closed) { _closed = closed; }

  private:
    void Release();

    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLsizei _indexCount = 0;
    Bounds _bounds;
    bool _closed = false;
    unsigned _generation = 0;  // the GL context the buffers belong to
};

}  // namespace engine
