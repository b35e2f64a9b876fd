// Mesh upload to GL buffers.
#include "engine/render/gpu_mesh.h"

#include <cstddef>

namespace engine {

// Copies a mesh into GL buffers and records the attribute layout in a vertex array, so a draw
// needs little more than that array and the index count. Upload first releases what an earlier
// upload created, so one object can be filled again; the destructor uses the same release. The
// order of binds in Upload matters, because GL stores buffer bindings in whichever vertex array is
// bound at the time.
GpuMesh::~GpuMesh() {
    Release();
}

void GpuMesh::Release() {
    if (_vao != 0)
        glDeleteVertexArrays(1, &_vao);
    if (_vertexBuffer != 0)
        glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer != 0)
        glDeleteBuffers(1, &_indexBuffer);
    // Zeroed names make a second Release do nothing and turn IsValid false.
    _vao = _vertexBuffer = _indexBuffer = 0;
    _indexCount = 0;
}

void GpuMesh::Upload(const MeshData& data) {
    Release();
    _generation = gl::ContextGeneration();
    _bounds = data.ComputeBounds();
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(attrib::kPosition);
    // Captures the buffer now bound to GL_ARRAY_BUFFER, so the vertex buffer must be bound before
    // this call.
    glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(attrib::kNormal);
    glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Per-instance matrices: enabled here, pointed at the renderer's instance buffer
    // before each instanced draw.
    for (GLuint i = 0; i < 4; ++i) {
        // A matrix attribute takes one slot per column: four for the model matrix, three for the
        // normal matrix. Divisor 1 steps it once per instance instead of once per vertex.
        glEnableVertexAttribArray(attrib::kModel + i);
        glVertexAttribDivisor(attrib::kModel + i, 1);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(attrib::kNormalMatrix + i);
        glVertexAttribDivisor(attrib::kNormalMatrix + i, 1);
    }
    glGenBuffers(1, &_indexBuffer);
    // This binding is stored in the vertex array, so it has to happen while _vao is still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    _indexCount = static_cast<GLsizei>(data.indices.size());
    // Unbound last, so that a later index buffer bind elsewhere cannot replace this mesh's own.
    glBindVertexArray(0);
}

}  // namespace engine
