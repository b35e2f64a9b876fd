// GL error reporting helpers.
#include "engine/render/gl.h"

#include "engine/core/log.h"

namespace engine::gl {

// Turns queued GL errors into log messages and numbers the GL contexts. CheckErrors reads the
// queue and names each error through ErrorName, while SetContextAlive updates the number that
// ContextGeneration hands out.
const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_NO_ERROR:
            return "GL_NO_ERROR";
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

bool CheckErrors(const char* where) {
    bool clean = true;
    // A lost context can report errors forever; a bounded loop keeps this safe.
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        clean = false;
        Debug::LogErrorFormat("OpenGL reported {0} during {1}", ErrorName(error), where);
    }
    return clean;
}

}  // namespace engine::gl

namespace engine::gl {
namespace {
unsigned g_generation = 0;
unsigned g_lastGeneration = 0;
}  // namespace

unsigned ContextGeneration() {
    return g_generation;
}

void SetContextAlive(bool alive) {
    // The last number survives the loss of a context, so the next one does not repeat it: alive,
    // gone, alive gives 1, 0, 2. Passing true twice also moves the number on, as if the context
    // were new.
    g_generation = alive ? ++g_lastGeneration : 0;
}

}  // namespace engine::gl
