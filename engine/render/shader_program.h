// A linked GLSL ES 3.00 program built from vertex and fragment source. Compile and link
// failures come back as a message naming the program, the stage and the driver's log, so
// a broken shader is reported instead of drawing nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/gl.h"

namespace engine {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;

    // Compiles and links. `defines` is inserted after the version line ("#define LIT\n").
    // On failure returns false, leaves the program invalid and fills `error`.
    bool Build(std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, std::string_view defines, std::string* error);

    bool IsValid() const { return _program != 0; }
    GLuint Handle() const { return _program; }
    const std::string& Name() const { return _name; }

    // Location of a uniform, -1 when the program has none of that name (the driver may
    // drop unused ones). Look locations up once after Build, never per frame.
    GLint Uniform(const char* name) const;

  private:
    void Release();

    GLuint _program = 0;
    std::string _name;
};

}  // namespace engine
