/*
 * Fills the table of five quality levels and answers which values apply now. The constructor
 * builds the levels in two passes, and changes of level go through a clamp that keeps the index
 * inside the table. The shadow switch and the distance override are applied on reading and leave
 * the table as it is, so clearing them brings the level's own values back.
 */
#include "platform/render/quality_settings.h"

#include <algorithm>
#include <cmath>

namespace ts {

QualitySettings::QualitySettings() {
    auto make = [](std::string name, ShadowQuality shadows, int res, float dist, int lights, int aa,
                   bool soft, int budget, float lod, bool effects, int aniso, bool reflections) {
        QualityLevel q;
        q.name = std::move(name);
        q.shadows = shadows;
        q.shadowResolution = res;
        q.shadowDistance = dist;
        q.pixelLightCount = lights;
        q.antiAliasing = aa;
        q.softParticles = soft;
        q.particleRaycastBudget = budget;
        q.lodBias = lod;
        q.imageEffects = effects;
        q.anisotropicFiltering = aniso;
        q.reflections = reflections;
        return q;
    };
    levels_ = {
        make("Fastest", ShadowQuality::Disable, 256, 15.f, 0, 0, false, 4, 0.3f, false, 0, false),
        make("Fast", ShadowQuality::Disable, 512, 20.f, 2, 0, false, 16, 0.4f, false, 0, false),
        make("Simple", ShadowQuality::HardOnly, 1024, 20.f, 4, 0, false, 64, 0.7f, true, 0, true),
        make("Good", ShadowQuality::All, 2048, 40.f, 8, 2, true, 256, 1.f, true, 2, true),
        make("Beautiful", ShadowQuality::All, 2048, 90.f, 16, 4, true, 1024, 1.5f, true, 8, true),
    };
    levels_[2].edgeFilter = true;
    const float draw_distances[kLevelCount] = {180.f, 260.f, 360.f, 500.f, 0.f};
    const int reflection_sizes[kLevelCount] = {0, 16, 32, 64, 128};
    const float prop_densities[kLevelCount] = {0.35f, 0.5f, 0.7f, 0.85f, 1.f};
    const int cascades[kLevelCount] = {1, 1, 1, 1, 2};
    for (int i = 0; i < kLevelCount; ++i) {
        QualityLevel& q = levels_[static_cast<size_t>(i)];
        q.drawDistance = draw_distances[i];
        q.reflectionResolution = reflection_sizes[i];
        // Overrides the flag passed to make(): the face size decides, and 0 texels means no
        // reflections.
        q.reflections = reflection_sizes[i] > 0;
        q.propDensity = prop_densities[i];
        q.shadowCascades = cascades[i];
    }
}

// Compares the fractional part of index * 0.618 with the density. Indices 0, 1, 2 and 3 give 0,
// 0.618, 0.236 and 0.854, so density 0.5 keeps 0 and 2. Raising the density only adds props, as
// each index keeps its step.
bool KeepProp(int index, float density) {
    // The golden ratio's steps spread the kept ones evenly along any run of indices.
    const double step = std::fmod(static_cast<double>(index) * 0.6180339887498949, 1.0);
    return step < static_cast<double>(density);
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (auto& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::SetQualityLevel(int level) {
    level = std::clamp(level, 0, kLevelCount - 1);
    // Stepping past either end clamps back to the current level and raises no event.
    if (level == level_) return;
    // Stored before the event, so a listener that reads current() sees the new level.
    level_ = level;
    levelChanged.Invoke(level_);
}

const QualityLevel& QualitySettings::level(int index) const {
    return levels_[std::clamp(index, 0, kLevelCount - 1)];
}

QualityLevel& QualitySettings::mutableLevel(int index) {
    return levels_[std::clamp(index, 0, kLevelCount - 1)];
}

ShadowQuality QualitySettings::EffectiveShadows() const {
    return shadowsEnabled ? current().shadows : ShadowQuality::Disable;
}

float QualitySettings::EffectiveShadowDistance() const {
    return shadowDistanceOverride > 0.f ? shadowDistanceOverride : current().shadowDistance;
}

}  // namespace ts
