// Shadow map fitting and its depth framebuffer.
#include "engine/render/shadow_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/format.h"

namespace engine {

// Owns a depth texture with the framebuffer that draws into it, and works out the light matrices
// used to fill and to read it. Init creates the GL objects and has to succeed before BeginRender
// binds them. Fit encloses the near part of the camera's view in a sphere and stores the light
// matrix, the covered sphere and the depth range. SamplingMatrix is derived from that stored
// matrix, so it follows the latest Fit. Fit and BeginRender both use the size that Init recorded.
ShadowMap::~ShadowMap() {
    Release();
}

// Zeroing both names makes a repeated call do nothing, so Init can call this before creating
// anything and again after a failure.
void ShadowMap::Release() {
    if (_framebuffer != 0)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_depth != 0)
        glDeleteTextures(1, &_depth);
    _framebuffer = _depth = 0;
}

bool ShadowMap::Init(int size, std::string* error) {
    Release();
    _size = size;
    glGenTextures(1, &_depth);
    glBindTexture(GL_TEXTURE_2D, _depth);
    // Float depth: a software GL compares it as it is, where 24-bit depth is unpacked for
    // every one of the four texels a filtered lookup reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // In comparison mode a shadow sampler returns the outcome of "reference <= stored depth"
    // instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    // Depth is the sole attachment, so colour writes and reads are switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The status is read first because the check applies to the bound framebuffer. Framebuffer 0
    // is left bound, whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error != nullptr) {
            *error = Format("the shadow map framebuffer is incomplete (status 0x{0})", status);
        }
        Release();
        return false;
    }
    return true;
}

void ShadowMap::Fit(const CameraProjection& camera, glm::vec3 lightDirection, float distance) {
    const CameraLens& lens = camera.Lens();
    // The slice keeps some thickness even for a zero distance: with a near plane of 0.1 it ends at
    // 0.11. The far plane must lie at least 0.01 beyond the near one, as std::clamp needs ordered
    // bounds.
    float farDepth = std::clamp(distance, lens.nearClipPlane + 0.01f, lens.farClipPlane);
    std::array<glm::vec3, 8> corners;
    int n = 0;
    for (float depth : {lens.nearClipPlane, farDepth}) {
        for (glm::vec2 v : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
            corners[n++] = camera.ViewportToWorldPoint(glm::vec3(v, depth));
        }
    }
    glm::vec3 center(0);
    for (const glm::vec3& c : corners)
        center += c;
    center /= 8.0f;
    // The farthest corner sets the radius, so the sphere holds all eight. Rounding up keeps that
    // true: 10.1 becomes 10.25.
    float radius = 0;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::distance(c, center));
    // A radius in coarse steps keeps the texel size steady while the camera turns.
    radius = std::ceil(radius * 4.0f) / 4.0f;

    glm::vec3 direction = glm::normalize(lightDirection);
    // A light that is nearly vertical would be almost parallel to the Y axis and leave lookAt
    // without a usable sideways vector, so Z serves as up there.
    glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Casters up to this far behind the covered sphere (tall cranes) still cast.
    const float behind = radius + 40.0f;
    glm::mat4 view = glm::lookAtLH(center - direction * behind, center, up);
    // Snap the centre to whole texels in light space.
    float texelWorld = 2 * radius / static_cast<float>(_size > 0 ? _size : 1);
    glm::vec4 lightCenter = view * glm::vec4(center, 1);
    glm::vec2 snapped = glm::floor(glm::vec2(lightCenter) / texelWorld) * texelWorld;
    glm::vec2 shift = snapped - glm::vec2(lightCenter);
    view = glm::translate(glm::mat4(1), glm::vec3(shift, 0)) * view;
    // The far plane touches the far side of the sphere. With a radius of 10 the eye sits 50 back,
    // the sphere spans depths 40 to 60, and the range is 60.
    glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, behind + radius);
    _lightViewProjection = projection * view;
    _cover = glm::vec4(center, radius);
    _depthRange = behind + radius;
}

glm::mat4 ShadowMap::SamplingMatrix() const {
    // Scaling applies first, then the shift, taking clip space -1..1 to 0..1: -1 becomes -0.5,
    // then 0.
    glm::mat4 bias =
        glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    return bias * _lightViewProjection;
}

// The scissor test and the depth mask both limit glClear, so they are set before it. The previous
// framebuffer, viewport and scissor state are not restored.
void ShadowMap::BeginRender() {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
