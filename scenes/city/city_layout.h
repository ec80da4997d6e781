#pragma once
// The city's street grid as geometry: junctions on a square grid joined by straight road pieces,
// the blocks between them, and the lanes the traffic drives. Pure data, so the scene and the tests
// share it.

#include <vector>

#include <glm/vec3.hpp>

namespace ts::city {

inline constexpr int kJunctionsPerSide = 4;  // 3 × 3 blocks
inline constexpr int kStraightsPerStreet = 3;
// Junction centre to junction centre.
float Pitch();
// Centre of junction (i, j), i along +X and j along +Z, the grid centred on the origin.
glm::vec3 JunctionAt(int i, int j);
// Centre of block (i, j) between junctions (i, j) and (i + 1, j + 1).
glm::vec3 BlockCentre(int i, int j);
// Half the size of a block's buildable square, kerb to kerb.
float BlockHalfSize();
// The right-hand lane round block (i, j), driven clockwise seen from above (the block on the
// driver's right): four corners, `lane` metres in from the street centre lines.
std::vector<glm::vec3> LoopRoundBlock(int i, int j, float lane = 2.f);
// How far the grid reaches from the origin along X or Z, to the outer streets' kerbs.
float GridHalfExtent();

// The point of the street grid nearest to `from`, in the right-hand lane (`lane` metres from the
// centre line) of the way along the street closest to `yaw` (degrees, 0 = +Z); `yaw` comes back
// as that way.
glm::vec3 NearestStreet(glm::vec3 from, float& yaw, float lane = 2.f);

// Where the city's places stand (each one's root object), around the grid and in it: the harbour
// and its ferry to the north, the airfield to the west, the trailer job to the south; in the grid the
// job depot, the row of doors with the garage's.
glm::vec3 HarbourOrigin();
glm::vec3 AirfieldOrigin();
glm::vec3 TrailerJobOrigin();
glm::vec3 JobDepotOrigin();
glm::vec3 CityDoorsOrigin();
// The player's start: the south-west corner of the grid, heading north up the first street.
glm::vec3 PlayerStart();

// A place the city map marks: the object it stands for (its name in the scene), a letter and a colour.
struct MapPlace {
    const char* object;
    const char* letter;
    glm::vec3 at;
    glm::vec3 colour;
};
std::vector<MapPlace> MapPlaces();

}  // namespace ts::city
