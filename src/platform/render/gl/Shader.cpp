/*
 * Compiles and links a vertex and fragment pair into one program and sets its uniforms by name.
 * Compile puts the context's preamble before the source, so the same text serves desktop GL and
 * ES. Build stores the program only once it has linked; after a failure the object holds none.
 */
#include "platform/render/gl/Shader.h"

#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/gl/GlContext.h"

namespace sf::gl {
namespace {

// Returns 0 on failure, with the log written and the shader object deleted. The preamble leads
// because #version has to come before any other code.
GLuint Compile(const char* name, GLenum type, const char* source, const char* defines) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {ShaderPreamble(), defines, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so the text is terminated even when the driver has no log to
        // give.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error(std::string("[Shader] ") + name +
                   (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + ": " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Shader::~Shader() {
    Release();
}

void Shader::Release() {
    if (program_)
        glDeleteProgram(program_);
    program_ = 0;
}

// Drops the previous program first, so a failed rebuild does not leave the old one in use.
bool Shader::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                   const char* defines) {
    Release();
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
    // Both stages are compiled before this test, so one build reports the errors of both.
    // Whichever succeeded is deleted here.
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Detached, the compiled stages go with their shader objects: the program keeps only what
    // it linked.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error(std::string("[Shader] ") + name + " link: " + log.data());
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

// The glUniform calls write to the program in use, so Use comes before any Set. GL ignores a
// location of -1.
void Shader::Set(const char* name, const glm::vec2& v) const {
    glUniform2fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::vec3& v) const {
    glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::vec4& v) const {
    glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
// No transpose: glm stores matrices by column, as GL reads them.
void Shader::Set(const char* name, const glm::mat3& m) const {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::Set(const char* name, const glm::mat4& m) const {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace sf::gl
