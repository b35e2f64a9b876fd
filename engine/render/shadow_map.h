// The sun's shadow map: a depth texture rendered from the light, fitted each frame around
// the part of the camera's view that lies within the shadow distance, and snapped to
// whole texels so shadows do not shimmer as the camera moves.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/render/camera_math.h"
#include "engine/render/gl.h"

namespace engine {

class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(int size, std::string* error);
    bool IsValid() const { return _framebuffer != 0; }

    // `lightDirection` is the way the light travels.
    void Fit(const CameraProjection& camera, glm::vec3 lightDirection, float distance);

    // World sphere the map covers (centre, radius): casters outside it are skipped.
    glm::vec4 CoverSphere() const { return _cover; }
    const glm::mat4& LightViewProjection() const { return _lightViewProjection; }
    // Maps world points to shadow-map texture coordinates and depth (0..1).
    glm::mat4 SamplingMatrix() const;
    float TexelSize() const { return 1.0f / static_cast<float>(_size); }
    // Size of one texel in metres and the depth the map spans, for the depth bias.
    float WorldTexel() const { return 2 * _cover.w / static_cast<float>(_size > 0 ? _size : 1); }
    float DepthRange() const { return _depthRange; }
    int Size() const { return _size; }

    // Binds the map's framebuffer and clears it, ready for depth drawing.
    void BeginRender();
    GLuint DepthTexture() const { return _depth; }

  private:
    void Release();

    GLuint _framebuffer = 0;
    GLuint _depth = 0;
    int _size = 0;
    glm::mat4 _lightViewProjection{1};
    glm::vec4 _cover{0};
    float _depthRange = 1;
};

}  // namespace engine
