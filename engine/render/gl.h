// The one place that includes the OpenGL ES 3.0 headers, plus small helpers shared by the
// renderer's files. Everything in engine/render that talks to GL includes this.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// Name of a GL error code ("GL_INVALID_OPERATION"), for messages.
const char* ErrorName(GLenum error);

// Drains the GL error queue; logs an error naming `where` for each error found. Returns
// true when there was none. Used at load-time boundaries, never per draw call.
bool CheckErrors(const char* where);

}  // namespace engine::gl

namespace engine::gl {

// Which GL context is current: 0 when none, a new number each time the window backend
// creates one. Objects that hold GL names remember the generation they were made in and
// only delete them in that same context, so a texture kept by a long-lived cache never
// calls GL after the context has gone.
unsigned ContextGeneration();
void SetContextAlive(bool alive);

}  // namespace engine::gl
