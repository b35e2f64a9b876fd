// Shader compilation and linking with readable failure messages.
#include "engine/render/shader_program.h"

#include <utility>
#include <vector>

#include "engine/core/format.h"

namespace engine {
namespace {

// Turns the GLSL of a vertex and a fragment stage into one linked GL program, held by a move-only
// owner that deletes it. Build adds the defines to each source, compiles vertex then fragment,
// links, and stops at the first failure with the driver's log in the caller's string. The shader
// objects live only during Build, and a nonzero program handle is the sole mark of validity.
// Building, and destroying or replacing a built program, call GL, so its context must be current
// then.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing null and is 0 when there is no log, so one
    // character is the least allocated; the loop below strips the padding.
    std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// The version line must come first, so defines go right after it.
std::string WithDefines(std::string_view source, std::string_view defines) {
    std::string out;
    size_t lineEnd = source.find('\n');
    // The directive must start at the very first character to be found here. The defines have to
    // end with a newline, or the #line directive would run into the last of them.
    if (source.substr(0, 8) == "#version" && lineEnd != std::string_view::npos) {
        out.append(source.substr(0, lineEnd + 1));
        out.append(defines);
        // Keeps the driver's line numbers matching the source file's lines.
        out.append("#line 2\n");
        out.append(source.substr(lineEnd + 1));
    } else {
        out.append("#version 300 es\n");
        out.append(defines);
        out.append("#line 1\n");
        out.append(source);
    }
    return out;
}

GLuint Compile(GLenum stage, std::string_view name, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        // The log belongs to the shader object, so it is read before the deletion below.
        if (error != nullptr) {
            *error = Format("shader '{0}': the {1} stage does not compile:\n{2}", name, stageName,
                            ShaderLog(shader));
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : _program(std::exchange(other._program, 0)), _name(std::move(other._name)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // Without this test a self-move would delete the program it is meant to keep.
    if (this != &other) {
        Release();
        _program = std::exchange(other._program, 0);
        _name = std::move(other._name);
    }
    return *this;
}

void ShaderProgram::Release() {
    if (_program != 0)
        glDeleteProgram(_program);
    _program = 0;
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, std::string_view defines,
                          std::string* error) {
    // Dropping the old program first means a failed rebuild leaves the handle at 0 rather than the
    // earlier program; the new name stays either way.
    Release();
    _name = std::string(name);
    GLuint vertex = Compile(GL_VERTEX_SHADER, name, WithDefines(vertexSource, defines), error);
    if (vertex == 0)
        return false;
    GLuint fragment =
        Compile(GL_FRAGMENT_SHADER, name, WithDefines(fragmentSource, defines), error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it along with the program, so neither
    // outcome of the link needs further cleanup.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            *error = Format("shader '{0}' does not link:\n{1}", name, ProgramLog(program));
        }
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

GLint ShaderProgram::Uniform(const char* name) const {
    return _program != 0 ? glGetUniformLocation(_program, name) : -1;
}

}  // namespace engine
