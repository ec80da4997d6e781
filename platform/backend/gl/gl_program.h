#pragma once
// A linked GLSL program with cached uniform locations. Building reports which stage failed and the
// driver's log, so a broken shader names itself instead of drawing black.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ts {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages with "#version 330 core" and `defines` (lines of "#define ...") in front.
    // False on failure; error() then holds the program's name, the stage and the driver's log.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment,
               std::string_view defines = {});
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }
    bool valid() const { return id_ != 0; }
    uint32_t id() const { return id_; }

    void Use() const;
    // -1 when the program has no such active uniform (the driver may drop unused ones).
    int Location(const char* uniform);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, const glm::vec2& value);
    void Set(const char* uniform, const glm::vec3& value);
    void Set(const char* uniform, const glm::vec4& value);
    void Set(const char* uniform, const glm::mat3& value);
    void Set(const char* uniform, const glm::mat4& value);
    void SetArray(const char* uniform, const glm::vec4* values, int count);
    void SetArray(const char* uniform, const float* values, int count);

  private:
    void Release();

    uint32_t id_ = 0;
    std::string name_;
    std::string error_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations_;
};

}  // namespace ts
