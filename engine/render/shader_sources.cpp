// The renderer's GLSL. Colours are as authored (no gamma conversion); lighting is plain
// Lambert over a sky/ground ambient, which suits flat low-poly shapes.
#include "engine/render/shader_sources.h"

namespace engine::shaders {

const char* const kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec2 uTextureScale;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPosition;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    // Mesh coordinates have v up; texture rows run top down.
    vUv = vec2(aUv.x, 1.0 - aUv.y) * uTextureScale;
    vColor = aColor;
    vShadowPosition = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

const char* const kWorldFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPosition;

uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec4 uFogParams;  // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end

#ifdef LIT
uniform sampler2DShadow uShadowMap;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;      // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uShadowParams;  // on, strength, texel size, bias
uniform float uSmoothness;
uniform int uLightCount;
uniform vec4 uLightPositionRange[8];  // xyz position, w range
uniform vec4 uLightColor[8];          // rgb colour times intensity, w 1 for spot
uniform vec4 uLightDirection[8];      // xyz spot direction, w cos of the outer half angle

float SunShadow(vec3 normal) {
    if (uShadowParams.x < 0.5) return 1.0;
    vec3 p = vShadowPosition.xyz / vShadowPosition.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(normal, uSunDirection), 0.0, 1.0);
    float depth = p.z - uShadowParams.w * (1.0 + 3.0 * slope);
    float t = uShadowParams.z * 1.5;
    // Four filtered taps: hardware compare with linear filtering gives a soft edge.
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-t, -t), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(t, -t), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(-t, t), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(t, t), depth));
    return mix(1.0, lit * 0.25, uShadowParams.y);
}
#endif

out vec4 fragColor;

void main() {
    vec4 albedo = uColor * vColor * texture(uTexture, vUv);
#ifdef LIT
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) normal = -normal;
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    float sunFacing = dot(normal, uSunDirection);
    vec3 light = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
    float shadow = sunFacing > 0.0 ? SunShadow(normal) : 1.0;
    light += uSunColor * max(sunFacing, 0.0) * shadow;
    float shininess = mix(4.0, 96.0, uSmoothness);
    float specular = pow(max(dot(normal, normalize(uSunDirection + toEye)), 0.0), shininess) *
                     uSmoothness * 0.5 * shadow * step(0.0, sunFacing);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 offset = uLightPositionRange[i].xyz - vWorldPosition;
        float distance2 = dot(offset, offset);
        float range = uLightPositionRange[i].w;
        float falloff = clamp(1.0 - distance2 / (range * range), 0.0, 1.0);
        falloff *= falloff;
        vec3 toLight = offset * inversesqrt(max(distance2, 1e-6));
        if (uLightColor[i].w > 0.5) {
            float cosAngle = dot(-toLight, uLightDirection[i].xyz);
            float outer = uLightDirection[i].w;
            falloff *= smoothstep(outer, mix(outer, 1.0, 0.25), cosAngle);
        }
        light += uLightColor[i].rgb * max(dot(normal, toLight), 0.0) * falloff;
    }
    vec3 color = albedo.rgb * light + uSunColor * specular + uEmission;
#else
    vec3 color = albedo.rgb + uEmission;
#endif
    if (uFogParams.x > 0.5) {
        float distance = length(uCameraPosition - vWorldPosition);
        float visible;
        if (uFogParams.x < 1.5) {
            visible = (uFogParams.w - distance) / max(uFogParams.w - uFogParams.z, 1e-4);
        } else if (uFogParams.x < 2.5) {
            visible = exp(-uFogParams.y * distance);
        } else {
            float d = uFogParams.y * distance;
            visible = exp(-d * d);
        }
        color = mix(uFogColor.rgb, color, clamp(visible, 0.0, 1.0));
    }
    fragColor = vec4(color, albedo.a);
}
)";

const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    // One triangle covering the screen, at the far plane.
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
uniform vec4 uFogColor;
uniform float uFogAmount;  // how much of the horizon band fog covers
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = direction.y;
    vec3 color;
    if (up >= 0.0) {
        color = mix(uHorizon.rgb, uTop.rgb, pow(up, uExponent));
    } else {
        color = mix(uHorizon.rgb, uBottom.rgb, pow(-up, 0.5));
    }
    // Fog blends the far ground into the sky near the horizon.
    float band = 1.0 - smoothstep(0.0, 0.25, abs(up));
    color = mix(color, uFogColor.rgb, band * uFogAmount);
    fragColor = vec4(color, 1.0);
}
)";

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const k2DVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const k2DFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

const char* const kErrorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

const char* const kErrorFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
)";

}  // namespace engine::shaders
