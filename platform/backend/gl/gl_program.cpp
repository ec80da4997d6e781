/*
 * Compiles two shader stages, links them into a program and sets its uniforms by name. Build
 * starts by dropping the old program and stores the new id only after a successful link, so a
 * failed build leaves the object invalid with the reason in error_. Each setter goes through
 * Location, which remembers its answers until the program is released. The setters write to
 * whichever program is in use, so Use must come before them.
 */
#include "platform/backend/gl/gl_program.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace ts {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero, which the loop below strips along with
    // trailing newlines.
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns 0 on failure, with the driver's log in `error`; on success the caller owns the shader.
GLuint Compile(GLenum stage, std::string_view defines, std::string_view body, std::string& error) {
    const std::string source =
        "#version 330 core\n" + std::string(defines) + "\n#line 1\n" + std::string(body);
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

// The source's id becomes 0, so its destructor does not delete the program that now lives here.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      name_(std::move(other.name_)),
      error_(std::move(other.error_)),
      locations_(std::move(other.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this check, assigning an object to itself would delete its own program.
    if (this != &other) {
        Release();
        id_ = std::exchange(other.id_, 0);
        name_ = std::move(other.name_);
        error_ = std::move(other.error_);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    // Locations belong to one linked program and may differ in the next, so they go with it. name_
    // and error_ stay.
    locations_.clear();
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                      std::string_view defines) {
    Release();
    name_ = std::string(name);
    error_.clear();
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, log);
    if (!vs) {
        error_ = "shader '" + name_ + "': vertex stage failed to compile:\n" + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error_ = "shader '" + name_ + "': fragment stage failed to compile:\n" + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program keeps attached shaders alive; deleting them now means they go when it does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the program is deleted.
        error_ = "shader '" + name_ + "': link failed:\n" + ProgramLog(program);
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Location(const char* uniform) {
    // Looks up by string_view through the transparent hash, so a hit builds no std::string.
    auto it = locations_.find(std::string_view(uniform));
    if (it != locations_.end()) return it->second;
    int location = id_ ? glGetUniformLocation(id_, uniform) : -1;
    // A result of -1 is stored too, so an absent uniform asks the driver only once.
    locations_.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* uniform, int value) {
    // Absent uniforms are skipped silently, so callers can set a value that only some shader
    // variants use.
    if (int l = Location(uniform); l >= 0) glUniform1i(l, value);
}
void GlProgram::Set(const char* uniform, float value) {
    if (int l = Location(uniform); l >= 0) glUniform1f(l, value);
}
void GlProgram::Set(const char* uniform, const glm::vec2& value) {
    if (int l = Location(uniform); l >= 0) glUniform2fv(l, 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::vec3& value) {
    if (int l = Location(uniform); l >= 0) glUniform3fv(l, 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::vec4& value) {
    if (int l = Location(uniform); l >= 0) glUniform4fv(l, 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat3& value) {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
    if (int l = Location(uniform); l >= 0) glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat4& value) {
    if (int l = Location(uniform); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::SetArray(const char* uniform, const glm::vec4* values, int count) {
    // The count check also keeps values[0] from being read when the array is empty.
    if (int l = Location(uniform); l >= 0 && count > 0) glUniform4fv(l, count, glm::value_ptr(values[0]));
}
void GlProgram::SetArray(const char* uniform, const float* values, int count) {
    if (int l = Location(uniform); l >= 0 && count > 0) glUniform1fv(l, count, values);
}

}  // namespace ts
