#pragma once
// Graphics quality levels 0..4 ("Fastest" .. "Beautiful"), as the graphics menu steps through
// them, plus the engine-wide shadow switch and view distance that the game's own buttons set.

#include <string>
#include <vector>

#include "platform/core/event.h"

namespace ts {

enum class ShadowQuality { Disable, HardOnly, All };

struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    int shadowResolution = 1024;  // shadow map size in texels
    float shadowDistance = 40.f;  // metres from the camera
    int shadowCascades = 1;
    // Point/spot lights lit per pixel at any spot of the ground, brightest first (the sun always
    // is, and so are lights forced per pixel); the rest light per vertex.
    int pixelLightCount = 2;
    int antiAliasing = 0;     // 0, 2, 4 or 8 samples
    // The edge filter after the frame: on at a level without samples that still smooths edges,
    // and in place of the samples on a GPU where multisampling costs too much (software GL).
    bool edgeFilter = false;
    bool softParticles = false;
    int particleRaycastBudget = 64;
    float lodBias = 1.f;       // scales the distance where models switch to their far detail
    float drawDistance = 0.f;  // metres; nothing beyond is drawn (0: the camera's far plane)
    bool imageEffects = true;  // bloom, sun shafts, blur, grading
    int anisotropicFiltering = 0;
    bool reflections = true;  // environment reflections on Standard materials
    int reflectionResolution = 64;  // texels a side of the generated environment's faces
    // Share of the scenery's optional props (trees, bushes, parked extras) a scene places.
    float propDensity = 1.f;
};

// Whether the `index`th optional prop of a row stands at `density` (0..1): an even thinning that
// keeps the same props at the same density, so a scene's random layout does not shift with it.
bool KeepProp(int index, float density);

class QualitySettings {
  public:
    // The engine-wide shadow switch: off means no shadows at any level.
    bool shadowsEnabled = true;
    // Metres; zero or less: the level's own shadowDistance.
    float shadowDistanceOverride = 0.f;
    // Called with the new level after a change.
    Event<int> levelChanged;

    // Starts at the level "Good" (3).
    QualitySettings();

    static constexpr int kLevelCount = 5;
    // "Fastest", "Fast", "Simple", "Good", "Beautiful".
    std::vector<std::string> names() const;
    int GetQualityLevel() const { return level_; }
    // Clamped to 0..4.
    void SetQualityLevel(int level);
    void IncreaseLevel() { SetQualityLevel(level_ + 1); }
    void DecreaseLevel() { SetQualityLevel(level_ - 1); }

    const QualityLevel& current() const { return levels_[level_]; }
    const QualityLevel& level(int index) const;
    // The table itself, for a game that wants to tune a level.
    QualityLevel& mutableLevel(int index);

    // What the backend should draw now, switch and override applied.
    ShadowQuality EffectiveShadows() const;
    float EffectiveShadowDistance() const;

  private:
    std::vector<QualityLevel> levels_;
    int level_ = 3;
};

}  // namespace ts
