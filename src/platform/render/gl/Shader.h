#pragma once
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "platform/render/gl/GlApi.h"

namespace sf::gl {

/// A linked GL program; uniforms are set by name (looked up once per name and cached by GL's
/// own table, which is fast enough for the handful of draws per frame).
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Compiles and links; logs the GL info log and returns false on failure. `defines`
    /// (lines such as "#define NAME\n") go before both sources, after the version line.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               const char* defines = "");
    void Release();
    bool ok() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }

    GLint Location(const char* name) const { return glGetUniformLocation(program_, name); }
    void Set(const char* name, int v) const { glUniform1i(Location(name), v); }
    void Set(const char* name, float v) const { glUniform1f(Location(name), v); }
    void Set(const char* name, const glm::vec2& v) const;
    void Set(const char* name, const glm::vec3& v) const;
    void Set(const char* name, const glm::vec4& v) const;
    void Set(const char* name, const glm::mat3& m) const;
    void Set(const char* name, const glm::mat4& m) const;

private:
    GLuint program_ = 0;
};

}  // namespace sf::gl
