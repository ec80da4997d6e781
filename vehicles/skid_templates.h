#pragma once
// Registers the skid effects' object templates: "SkidTrail" (a tyre mark, SkidTrail) and
// "SkidSmoke" (tyre smoke, SkidSmoke). SkidMarks instantiates them by name.

namespace ts {

class Engine;

inline constexpr const char* kSkidTrailTemplate = "SkidTrail";
inline constexpr const char* kSkidSmokeTemplate = "SkidSmoke";

void RegisterSkidTemplates(Engine& engine);

}  // namespace ts
