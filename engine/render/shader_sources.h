// GLSL ES 3.00 sources of the renderer's programs. Attribute locations match attrib:: in
// gpu_mesh.h.
#pragma once

namespace engine::shaders {

// Surfaces in the world: meshes (instanced) and dynamic geometry (lines, sprites). Built
// twice, with "#define LIT" for lit materials and without for unlit ones.
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
// The sky gradient behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Depth only: into the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Screen-space quads, images and text.
extern const char* const k2DVertex;
extern const char* const k2DFragment;
// The last resort when a real program fails to build: flat magenta, so the problem is
// on screen as well as in the log.
extern const char* const kErrorVertex;
extern const char* const kErrorFragment;

}  // namespace engine::shaders
