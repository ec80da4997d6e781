#pragma once
// The car body as a loft: a cross-section for every distance from the nose, evaluated from the
// car's BodyShape. The body mesh is built from these sections; body-kit parts and lamps ask the
// same shape where the surface is.

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "assets/meshes/body_atlas.h"
#include "assets/meshes/car_model.h"

namespace ts {

// Points of one half section (x >= 0), from the bottom centre round the side to the top centre:
//   0 bottom centre   1-2 inner wheel-well wall   3-5 lower side   6 mid side   7-8 shoulder
//   9 window sill or lid edge   10 roof rail   11-12 roof or lid   13 top centre
inline constexpr int kSectionPoints = 14;
using BodySection = std::array<glm::vec2, kSectionPoints>;

enum class BodyZone { Hood, Windscreen, Roof, RearWindow, Trunk };

class BodyLoft {
  public:
    explicit BodyLoft(const CarModel& car);

    const CarModel& car() const { return car_; }
    // `u` is the distance from the nose along the car (0 .. length).
    BodySection SectionAt(float u) const;
    // Distances where the mesh has its cross-sections, nose first.
    const std::vector<float>& stations() const { return stations_; }
    BodyZone ZoneAt(float u) const;
    // The section's widest reach at height y (0 when the section does not reach y).
    float OuterHalfWidth(float u, float y) const;
    float BeltAt(float u) const;
    float BottomAt(float) const { return car_.ride_height; }
    // Height of the upper surface (lid, roof, bed rail) at lateral position |x|.
    float TopSurfaceAt(float u, float x) const;
    // Height of the top centre line.
    float TopAt(float u) const { return SectionAt(u)[kSectionPoints - 1].y; }
    float ArchRadius() const { return car_.wheel_radius + car_.shape.arch_gap; }
    // Distances of the front and rear axles from the nose.
    float FrontAxleU() const { return car_.front_overhang; }
    float RearAxleU() const { return car_.front_overhang + car_.wheelbase; }
    float BPillarU() const;
    BodyAtlasFrame AtlasFrame() const;

  private:
    float DeckLine(float u) const;
    float CabinWeight(float u) const;
    float BedWeight(float u) const;
    float RoofHeight(float u) const;
    float ArchHeight(float u) const;
    float FlareAt(float u) const;
    void BuildStations();

    CarModel car_;
    std::vector<float> stations_;
};

}  // namespace ts
