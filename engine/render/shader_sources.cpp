// The renderer's GLSL. Colours are as authored (no gamma conversion); lighting is plain
// Lambert over a sky/ground ambient with a soft sun highlight, which suits flat low-poly
// shapes. Program versions come from defines: LIT, TEXTURED, GLOSSY (a per-pixel
// highlight) and LOCAL_LIGHTS (how many point and spot lights).
#include "engine/render/shader_sources.h"

namespace engine::shaders {

// Holds the GLSL for world meshes, sky, shadow map, 2D layer and error display as vertex and
// fragment pairs. Values pass between the stages of a pair by matching names and types, and
// uniforms are looked up by name, so a rename must reach every user. Attribute locations are a
// shared contract: position is 0, and in mesh shaders the model matrix fills 4 to 7, with the
// world shader's normal matrix in 8 to 10. Each text begins with its version line at the first
// character, because defines are inserted directly after it.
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
uniform vec3 uCameraPosition;
uniform vec4 uFogParams;  // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec4 uColor;

out vec2 vUv;
out vec4 vColor;  // material colour times vertex colour
out float vFog;   // how much of the surface shows through the fog, 0..1

#ifdef LIT
uniform vec3 uSunDirection;  // towards the sun
uniform vec4 uShadowParams;  // on, strength, texel size, bias
uniform float uSmoothness;
// The sun's diffuse and soft highlight are worked out per vertex: the shapes are low-poly
// with flat faces (where per vertex is exact) and large faces are subdivided, and a
// software GL pays for every per-pixel operation. Glossy materials and local lights take
// the per-pixel path below.
out vec3 vSun;  // sun facing (N.L), the normal's up part, the highlight on the sunny side
out vec3 vShadowPosition;  // shadow-map coordinates and biased depth (an orthographic map)
#if LOCAL_LIGHTS > 0 || defined(GLOSSY)
out vec3 vWorldPosition;
out vec3 vNormal;
#endif
#endif

// Invariant positions: every program that draws a mesh gives it exactly the same depths.
invariant gl_Position;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Mesh coordinates have v up; texture rows run top down.
    vUv = vec2(aUv.x, 1.0 - aUv.y) * uTextureScale;
    vColor = uColor * aColor;
#ifdef LIT
    vec3 normal = normalize(aNormalMatrix * aNormal);
    float sunFacing = dot(normal, uSunDirection);
    float specular = 0.0;
#ifndef GLOSSY
    if (uSmoothness > 0.0) {
        // For whichever side faces the sun (double-sided surfaces show both).
        vec3 sunSide = sunFacing >= 0.0 ? normal : -normal;
        vec3 halfway = normalize(uSunDirection + normalize(uCameraPosition - world.xyz));
        float shininess = mix(4.0, 96.0, uSmoothness);
        specular = pow(max(dot(sunSide, halfway), 0.0), shininess) * uSmoothness * 0.5;
    }
#endif
    vSun = vec3(sunFacing, normal.y, specular);
    vec4 shadow = uShadowMatrix * world;
    float slope = 1.0 - clamp(abs(sunFacing), 0.0, 1.0);
    vShadowPosition = vec3(shadow.xy, shadow.z - uShadowParams.w * (1.0 + 3.0 * slope));
#if LOCAL_LIGHTS > 0 || defined(GLOSSY)
    vWorldPosition = world.xyz;
    vNormal = normal;
#endif
#endif
    // Fog per vertex: it changes slowly with distance, and a software GL pays dearly for
    // exp() per pixel. Large surfaces are built from enough triangles for this.
    float visible = 1.0;
    if (uFogParams.x > 0.5) {
        float distance = length(uCameraPosition - world.xyz);
        if (uFogParams.x < 1.5) {
            visible = (uFogParams.w - distance) / max(uFogParams.w - uFogParams.z, 1e-4);
        } else if (uFogParams.x < 2.5) {
            visible = exp(-uFogParams.y * distance);
        } else {
            float d = uFogParams.y * distance;
            visible = exp(-d * d);
        }
    }
    vFog = clamp(visible, 0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Ambient, sun and local light add up, then multiply the albedo; highlight and emission come on
// top, and fog is mixed in last without touching alpha. At shadow strength 0.65 a fully shadowed
// point keeps 0.35 of the sun, and points outside the map count as lit. Local light fades to 0 at
// its range: at half of it, (1 - 0.25) squared gives 0.5625. A spot with outer cosine 0.8 reaches
// full strength at 0.85. Uniforms declared in both stages need equal precision to link, hence
// highp here.
const char* const kWorldFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec2 vUv;
in vec4 vColor;
in float vFog;

uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform vec4 uFogColor;

#ifdef LIT
in vec3 vSun;
in vec3 vShadowPosition;
uniform sampler2DShadow uShadowMap;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;      // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uShadowParams;  // on, strength, texel size, bias
#if LOCAL_LIGHTS > 0 || defined(GLOSSY)
in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec3 uCameraPosition;
uniform float uSmoothness;
#endif
// LOCAL_LIGHTS is set per program: a loop of known length runs only that many times on
// every GL (a software GL runs a loop with a variable end for its longest case).
#if LOCAL_LIGHTS > 0
uniform vec4 uLightPositionRange[LOCAL_LIGHTS];  // xyz position, w range
uniform vec4 uLightColor[LOCAL_LIGHTS];          // rgb colour times intensity, w 1 for spot
uniform vec4 uLightDirection[LOCAL_LIGHTS];      // xyz spot direction, w cos of outer half angle
#endif

float SunShadow() {
    if (uShadowParams.x < 0.5) return 1.0;
    vec3 p = vShadowPosition;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Two filtered taps (each compares four texels and blends them) half a texel to either
    // side, along one diagonal on even pixels and the other on odd ones: next to each other
    // they make four, so the edge fades over about two texels and the map's texel steps do
    // not show as teeth, for the price of two fetches (a software GL pays for each).
    float t = uShadowParams.z * 0.5;
    bool even = mod(gl_FragCoord.x + gl_FragCoord.y, 2.0) < 1.0;
    vec2 o = even ? vec2(t, t) : vec2(t, -t);
    float lit = 0.5 * (texture(uShadowMap, vec3(p.xy + o, p.z)) +
                       texture(uShadowMap, vec3(p.xy - o, p.z)));
    return mix(1.0, lit, uShadowParams.y);
}
#endif

out vec4 fragColor;

void main() {
    vec4 albedo = vColor;
#ifdef TEXTURED
    albedo *= texture(uTexture, vUv);
#endif
#ifdef LIT
    // Back faces (double-sided surfaces) are lit as seen from their own side.
    float side = gl_FrontFacing ? 1.0 : -1.0;
    float sunFacing = vSun.x * side;
    vec3 light = mix(uAmbientGround, uAmbientSky, vSun.y * side * 0.5 + 0.5);
    float shadow = sunFacing > 0.0 ? SunShadow() : 1.0;
    light += uSunColor * (max(sunFacing, 0.0) * shadow);
    float specular = sunFacing > 0.0 ? vSun.z * shadow : 0.0;
#if LOCAL_LIGHTS > 0 || defined(GLOSSY)
    vec3 normal = normalize(vNormal) * side;
#endif
#ifdef GLOSSY
    if (sunFacing > 0.0) {
        vec3 toEye = normalize(uCameraPosition - vWorldPosition);
        float shininess = mix(4.0, 96.0, uSmoothness);
        specular = pow(max(dot(normal, normalize(uSunDirection + toEye)), 0.0), shininess) *
                   uSmoothness * 0.5 * shadow;
    }
#endif
#if LOCAL_LIGHTS > 0
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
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
#endif
    vec3 color = albedo.rgb * light + uSunColor * specular + uEmission;
#else
    vec3 color = albedo.rgb + uEmission;
#endif
    fragColor = vec4(mix(uFogColor.rgb, color, vFog), albedo.a);
}
)";

// Needs no vertex buffer: positions come from gl_VertexID, so the draw must ask for 4 x 48 x 6 =
// 1152 vertices as triangles. Vertex 8 is corner 2 of cell 1, which gives grid point (2/4, 1/48).
// The view direction runs from the near to the far point, each divided by w, so it also holds for
// parallel projections. The exponent must be above 0, as pow is undefined for 0 raised to 0. Depth
// comes out as exactly 1, which a strict less-than test against a depth buffer cleared to 1 would
// reject.
const char* const kSkyVertex = R"(#version 300 es
// A screen-covering grid at the far plane, kColumns x kRows cells as a plain
// triangle list. The gradient is worked out at the grid's corners and interpolated: the
// sky changes slowly across the screen, and the per-pixel work stays a copy.
const int kColumns = 4;
const int kRows = 48;
uniform mat4 uInverseViewProjection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
uniform vec4 uFogColor;
uniform float uFogAmount;  // how much of the horizon band fog covers
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    // Two triangles per cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 grid = vec2(float(cell % kColumns + dx) / float(kColumns),
                     float(cell / kColumns + dy) / float(kRows));
    vec2 ndc = grid * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    float up = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w).y;
    vec3 color;
    if (up >= 0.0) {
        color = mix(uHorizon.rgb, uTop.rgb, pow(up, uExponent));
    } else {
        color = mix(uHorizon.rgb, uBottom.rgb, sqrt(-up));
    }
    // Fog blends the far ground into the sky near the horizon.
    float band = 1.0 - smoothstep(0.0, 0.25, abs(up));
    vColor = mix(color, uFogColor.rgb, band * uFogAmount);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Passes the interpolated corner colour through with alpha 1. Fog is already mixed in by the
// vertex stage, so none is applied here.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Reads only position and model matrix, at the same locations as the world shader, so the same
// mesh and instance buffers can serve both passes. The output is in the light's clip space; the
// shift against self-shadowing is not made here but when the world vertex shader computes the
// lookup depth.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProjection;
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uLightViewProjection * world;
}
)";

// Only depth matters in this pass, and the rasteriser writes that without help. The empty stage
// still has to exist, since an OpenGL ES program does not link without a fragment shader.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Maps pixel positions to clip space, with (0, 0) at the lower left: on a 1280 x 720 screen, (640,
// 180) becomes (0, -0.5). Neither side of the screen size may be 0. Unlike the world shader, this
// one passes texture coordinates on without flipping v.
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

// Every 2D pixel multiplies a texel by the vertex colour, alpha included, and there is no
// untextured path. Plain fills therefore need a white texture bound to show their own colour.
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

// Uses the same attribute locations and the same position arithmetic as the world vertex shader,
// and tests none of its defines, so it can take that shader's place for any variant. Lighting, fog
// and material uniforms are absent; looking them up yields -1, which GL ignores when a value is
// set.
const char* const kErrorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// The constant magenta depends on no texture, light or fog, so a mesh drawn with it stands out
// whatever the scene's settings.
const char* const kErrorFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
)";

}  // namespace engine::shaders
