/*
 * Checks the generated cars at two levels. The CarMeshes tests look at mesh sets directly:
 * geometry, atlas layout, triangle counts, repeatability and the copies kept in Resources. The
 * CarObjects tests boot an engine with a scene that builds cars, then inspect the resulting object
 * tree, the switching of kit parts, and what two cars of one model share. Tests of the first kind
 * mostly read sets through a cache local to this code, while those about building or keeping sets
 * call the builders themselves.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "assets/meshes/body_atlas.h"
#include "assets/meshes/car_builder.h"
#include "assets/meshes/wheel_mesh.h"
#include "mesh_checks.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_raycast.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"

namespace ts {
namespace {

using testing::WellFormed;

// Builds a car's set on first request and keeps it for the rest of the run, so the tests that loop
// over the cars don't pay for generation each time. A std::map leaves its elements in place when
// others are inserted, so a reference returned earlier stays valid after another car is added.
const CarMeshSet& Meshes(int car) {
    static std::map<int, CarMeshSet> built;
    auto it = built.find(car);
    if (it == built.end()) it = built.emplace(car, BuildCarMeshSet(car)).first;
    return it->second;
}

// Flattens a set into one list. Null entries are passed on as they are, so the caller has to check
// each pointer before using it. A mesh added to the set has to be added here as well, or the
// checks on this list pass it by.
std::vector<std::shared_ptr<Mesh>> AllMeshes(const CarMeshSet& s) {
    std::vector<std::shared_ptr<Mesh>> out = {s.body,       s.glass,      s.interior,
                                              s.head_lamps, s.tail_lamps, s.windshield_decal,
                                              s.plate,      s.tyre_left,  s.tyre_right};
    for (const auto& slot : s.kit) out.insert(out.end(), slot.begin(), slot.end());
    out.insert(out.end(), s.rim_left.begin(), s.rim_left.end());
    out.insert(out.end(), s.rim_right.begin(), s.rim_right.end());
    return out;
}

TEST(CarMeshes, EveryMeshIsWellFormed) {
    for (int car = 0; car < CarCount(); ++car) {
        SCOPED_TRACE(CarModelAt(car).name);
        for (const auto& mesh : AllMeshes(Meshes(car))) {
            ASSERT_TRUE(mesh);
            EXPECT_GT(mesh->triangleCount(), 0) << mesh->name;
            EXPECT_TRUE(WellFormed(*mesh));
        }
    }
}

// Submesh 0 is the painted part of the body. A triangle with corners in two atlas regions would
// stretch across unrelated parts of the picture, so the region of its first corner is compared
// with the other two. Counting regions in a map then shows that none is left without a triangle.
TEST(CarMeshes, EachPaintTriangleLiesInOneAtlasRegion) {
    for (int car = 0; car < CarCount(); ++car) {
        SCOPED_TRACE(CarModelAt(car).name);
        const Mesh& body = *Meshes(car).body;
        const auto& tris = body.triangles(0);
        std::map<BodyRegion, int> used;
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            BodyRegion first{}, other{};
            ASSERT_TRUE(RegionAtUv(body.uv()[tris[t]], &first));
            for (int k = 1; k < 3; ++k) {
                ASSERT_TRUE(RegionAtUv(body.uv()[tris[t + k]], &other));
                ASSERT_EQ(first, other) << "triangle " << t / 3 << " spans two regions";
            }
            ++used[first];
        }
        EXPECT_EQ(used.size(), static_cast<size_t>(kBodyRegionCount)) << "every region carries some panel";
        // Painted kit parts run on in the same atlas.
        for (const auto& slot : Meshes(car).kit)
            for (const auto& part : slot)
                for (uint32_t i : part->triangles(0)) {
                    // Kit parts are held to less than the body is: their coordinates must lie in
                    // the unit square, but a triangle may touch more than one region.
                    const glm::vec2 uv = part->uv()[i];
                    ASSERT_TRUE(uv.x >= 0.f && uv.x <= 1.f && uv.y >= 0.f && uv.y <= 1.f) << part->name;
                }
    }
}

// Shoots a ray at the middle of each panel from outside and asks the atlas which region the hit's
// uv falls in, the same path from a point on the car to a place in the picture that a stamp takes.
// Left is -X and the front is +Z, as the rays show.
TEST(CarMeshes, RayHitsLandInThePanelsRegion) {
    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        BodyRegion expected;
    };
    for (int car = 0; car < CarCount(); ++car) {
        const CarModel& m = CarModelAt(car);
        SCOPED_TRACE(m.name);
        const BodyShape& s = m.shape;
        // Halfway between the body's lower edge and the belt line at the front, so the ray meets
        // the door below the glass.
        const float door_y = 0.5f * (m.ride_height + s.belt_front);
        const std::vector<Case> cases = {
            {"left door", {-5.f, door_y, 0.f}, {1.f, 0.f, 0.f}, BodyRegion::LeftSide},
            {"right door", {5.f, door_y, 0.f}, {-1.f, 0.f, 0.f}, BodyRegion::RightSide},
            {"hood", {0.3f, 5.f, m.ZAt(s.cowl * 0.6f)}, {0.f, -1.f, 0.f}, BodyRegion::Hood},
            {"roof",
             {-0.2f, 5.f, m.ZAt(0.5f * (s.roof_front + s.roof_rear))},
             {0.f, -1.f, 0.f},
             BodyRegion::Roof},
            {"trunk", {0.1f, 5.f, m.ZAt(0.5f * (s.deck + m.length))}, {0.f, -1.f, 0.f}, BodyRegion::Trunk},
            {"front", {0.f, m.ride_height + 0.1f, 10.f}, {0.f, 0.f, -1.f}, BodyRegion::Front},
            {"rear", {0.f, m.ride_height + 0.1f, -10.f}, {0.f, 0.f, 1.f}, BodyRegion::Rear},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The identity matrix leaves the mesh in its own space, so origins and hit points can
            // be given in the model's coordinates.
            auto hit = RaycastMesh(*Meshes(car).body, glm::mat4(1.f), Ray{c.origin, c.direction});
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->subMeshIndex, 0) << "the painted submesh";
            BodyRegion region{};
            ASSERT_TRUE(RegionAtUv(hit->uv, &region));
            EXPECT_EQ(region, c.expected) << RegionName(region);
        }
        // A stamp moves with the hit: a tap further forward on the left door lands further left
        // in the picture (the left flank reads front to rear).
        auto rear_hit =
            RaycastMesh(*Meshes(car).body, glm::mat4(1.f), Ray{{-5.f, door_y, -0.3f}, {1.f, 0.f, 0.f}});
        auto front_hit =
            RaycastMesh(*Meshes(car).body, glm::mat4(1.f), Ray{{-5.f, door_y, 0.3f}, {1.f, 0.f, 0.f}});
        ASSERT_TRUE(rear_hit && front_hit);
        EXPECT_LT(front_hit->uv.x, rear_hit->uv.x);
    }
}

// Adds up the costliest car that can be on show. A kit slot shows one alternative at a time, so
// each slot counts with its heaviest part, not with the sum of its parts.
TEST(CarMeshes, ShownCarStaysWithinTheTriangleBudget) {
    for (int car = 0; car < CarCount(); ++car) {
        SCOPED_TRACE(CarModelAt(car).name);
        const CarMeshSet& s = Meshes(car);
        // One plate mesh serves front and rear, and each tyre mesh serves two wheels, hence the
        // factors of two.
        int fixed = s.body->triangleCount() + s.glass->triangleCount() + s.interior->triangleCount() +
                    s.head_lamps->triangleCount() + s.tail_lamps->triangleCount() +
                    s.windshield_decal->triangleCount() + 2 * s.plate->triangleCount() +
                    2 * (s.tyre_left->triangleCount() + s.tyre_right->triangleCount());
        int heaviest = fixed;
        for (const auto& slot : s.kit) {
            int most = 0;
            for (const auto& part : slot) most = std::max(most, part->triangleCount());
            heaviest += most;
        }
        // The right-hand rims stand in for both sides, so the heaviest of them is counted for all
        // four wheels.
        int rims = 0;
        for (const auto& r : s.rim_right) rims = std::max(rims, r->triangleCount());
        heaviest += 4 * rims;
        EXPECT_LT(heaviest, 20000);
    }
}

TEST(CarMeshes, BodyKitAlternativesHaveDistinctGeometry) {
    // Boils a mesh down to its vertex count and its size in whole thousandths of a unit. Two
    // alternatives that match in both are reported as the same, even if their vertices are
    // arranged differently, so a new part has to differ in count or extent.
    auto signature = [](const Mesh& m) {
        const Bounds& b = m.bounds();
        return std::to_string(m.vertexCount()) + "/" + std::to_string(static_cast<int>(b.size().x * 1000)) +
               "/" + std::to_string(static_cast<int>(b.size().y * 1000)) + "/" +
               std::to_string(static_cast<int>(b.size().z * 1000));
    };
    for (int car = 0; car < CarCount(); ++car) {
        SCOPED_TRACE(CarModelAt(car).name);
        const CarMeshSet& s = Meshes(car);
        std::vector<std::vector<std::shared_ptr<Mesh>>> slots(s.kit.begin(), s.kit.end());
        // Rims are stored apart from the kit slots, so they are appended as one more slot to go
        // through the same comparison.
        slots.push_back(s.rim_right);
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            SCOPED_TRACE(KitSlotName(static_cast<KitSlot>(slot)));
            ASSERT_GE(slots[slot].size(), 4u);
            // Starting j at i + 1 compares each pair once: four alternatives give six comparisons.
            for (size_t i = 0; i < slots[slot].size(); ++i)
                for (size_t j = i + 1; j < slots[slot].size(); ++j)
                    EXPECT_NE(signature(*slots[slot][i]), signature(*slots[slot][j])) << i << " vs " << j;
        }
    }
}

TEST(CarMeshes, CarsDifferAndMatchTheirModels) {
    std::vector<std::string> shapes;
    for (int car = 0; car < CarCount(); ++car) {
        const CarModel& m = CarModelAt(car);
        SCOPED_TRACE(m.name);
        // The bounds tie the mesh to the model's figures with the ground at y = 0: the lowest
        // point is the ride height and the highest is the full height.
        const Bounds& b = Meshes(car).body->bounds();
        EXPECT_NEAR(b.size().z, m.length, 0.02f);
        EXPECT_NEAR(b.size().x, m.width, 0.03f);
        EXPECT_NEAR(b.max().y, m.height, 0.02f);
        EXPECT_NEAR(b.min().y, m.ride_height, 0.02f);
        // Each wheel sits in its arch: the body's underside over the wheel centre clears the tyre.
        for (const auto& w : WheelPositions(m)) {
            // The ray starts just above the ground at the wheel's centre and goes straight up, so
            // its first hit is the underside of the body. A wheel standing on the ground reaches
            // up to twice its radius: with a radius of 0.33 the arch has to be higher than 0.66.
            auto hit =
                RaycastMesh(*Meshes(car).body, glm::mat4(1.f), Ray{{w.x, 0.01f, w.z}, {0.f, 1.f, 0.f}});
            ASSERT_TRUE(hit);
            EXPECT_GT(hit->point.y, 2.f * m.wheel_radius) << "tyre top under the arch";
        }
        shapes.push_back(std::to_string(Meshes(car).body->vertexCount()));
    }
    EXPECT_GE(CarCount(), 6);
    // std::unique drops only neighbouring repeats, so the counts are sorted first. If it returns
    // the end, no two bodies have the same vertex count.
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(std::unique(shapes.begin(), shapes.end()), shapes.end()) << "six different bodies";
}

TEST(CarMeshes, GenerationIsDeterministic) {
    // Both sets come straight from the builder. Taking them from Meshes would compare one stored
    // object with itself. The comparison is exact, with no tolerance for rounding.
    CarMeshSet a = BuildCarMeshSet(3), b = BuildCarMeshSet(3);
    EXPECT_EQ(a.body->vertices(), b.body->vertices());
    EXPECT_EQ(a.body->uv(), b.body->uv());
    EXPECT_EQ(a.body->AllTriangles(), b.body->AllTriangles());
    for (size_t s = 0; s < a.kit.size(); ++s)
        for (size_t o = 0; o < a.kit[s].size(); ++o)
            EXPECT_EQ(a.kit[s][o]->vertices(), b.kit[s][o]->vertices());
}

// Compares what Resources hands out after preparation with a set built on the spot, sampling the
// body, one kit part and one rim. Then it compares pointers, to show that later requests return
// the kept object and not an equal copy.
TEST(CarMeshes, SetsMadeAheadOnWorkersAreTheOnesMadeInPlaceAndAreKept) {
    Resources res;
    std::vector<int> all;
    for (int i = 0; i < CarCount(); ++i) all.push_back(i);
    PrepareCarMeshes(res, all);
    PrepareCarMeshes(res, all);  // asking again while they are being made queues nothing more
    for (int car : all) {
        SCOPED_TRACE(car);
        std::shared_ptr<const CarMeshSet> kept = CarMeshes(res, car);
        const CarMeshSet here = BuildCarMeshSet(car);
        EXPECT_EQ(kept->body->vertices(), here.body->vertices());
        EXPECT_EQ(kept->body->AllTriangles(), here.body->AllTriangles());
        EXPECT_EQ(kept->kit[2][1]->vertices(), here.kit[2][1]->vertices());
        EXPECT_EQ(kept->rim_left[3]->normals(), here.rim_left[3]->normals());
        EXPECT_EQ(CarMeshes(res, car), kept);
    }
    // Asking for sets already made starts nothing, and they stay the same objects.
    const auto first = CarMeshes(res, 0);
    PrepareCarMeshes(res, all);
    EXPECT_EQ(CarMeshes(res, 0), first);
}

TEST(CarMeshes, AScenesPreparationStepsLeaveEveryCarMadeForItsBuild) {
    Engine engine;
    // One step is expected per car, and the steps are run here by hand without booting the engine.
    const auto steps = CarMeshPreparation(engine.resources());
    ASSERT_EQ(static_cast<int>(steps.size()), CarCount());
    for (const auto& step : steps) step();
    for (int car = 0; car < CarCount(); ++car)
        EXPECT_TRUE(engine.resources().Load<CarMeshSet>("CarMeshes/" + CarModelAt(car).name)) << car;
}

class CarObjects : public ::testing::Test {
  protected:
    // Registers a scene around the given callback and boots into it, which is when the cars get
    // built. Tests catch the addresses of their cars in the callback and use them afterwards,
    // while the fixture's engine keeps the scene alive. ASSERT_TRUE needs a function returning
    // void, which a constructor is not.
    void Boot(std::function<void(Scene&)> build) {
        engine.scenes().Register({"Test", std::move(build)});
        ASSERT_TRUE(engine.Boot("Test"));
    }
    Engine engine;
};

TEST_F(CarObjects, EveryCarHasEveryNamedPart) {
    std::vector<GameObject*> cars;
    Boot([&](Scene& s) {
        for (int i = 0; i < CarCount(); ++i) cars.push_back(&BuildCar(s, i));
    });
    // Paths are relative to the car's root, so moving or renaming one of these children breaks
    // this test along with any code that looks it up by path.
    const char* parts[] = {"Body",
                           "Body/Glass",
                           "Body/Interior",
                           "Body/HeadLights",
                           "Body/TailLights",
                           "Body/PlateFront",
                           "Body/PlateRear",
                           "Body/PlateFront/PlateText",
                           "Body/PlateRear/PlateText",
                           "Body/WindshieldDecal",
                           "Tuning",
                           "NeonProjector"};
    for (GameObject* car : cars) {
        SCOPED_TRACE(car->name());
        for (const char* path : parts) EXPECT_TRUE(car->transform().Find(path)) << path;
        for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            Transform* w = car->transform().Find(wheel);
            ASSERT_TRUE(w) << wheel;
            EXPECT_TRUE(w->Find("Tyre"));
            // The quaternion is given with w first, so this is the identity.
            EXPECT_EQ(w->localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f)) << "no rotation of its own";
        }
        for (int s = 0; s < kKitSlotCount; ++s) {
            const auto slot = static_cast<KitSlot>(s);
            std::vector<GameObject*> options = BodyKitOptions(*car, slot);
            ASSERT_GE(options.size(), 4u) << KitSlotName(slot);
            for (size_t i = 0; i < options.size(); ++i) {
                // An alternative is named after its slot with its index behind it, such as Hood0,
                // and a new car shows only index 0.
                EXPECT_EQ(options[i]->name(), std::string(KitSlotName(slot)) + std::to_string(i));
                EXPECT_EQ(options[i]->activeSelf(), i == 0);
            }
        }
        auto* text = car->transform().Find("Body/PlateRear/PlateText")->gameObject().GetComponent<TextMesh>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, "ZNK");
        // The underglow looks at the ground.
        Transform* neon = car->transform().Find("NeonProjector");
        ASSERT_TRUE(neon->gameObject().GetComponent<Projector>());
        EXPECT_NEAR(neon->forward().y, -1.f, 1e-4f);
    }
}

TEST_F(CarObjects, SelectingABodyKitShowsExactlyOneAlternative) {
    GameObject* car = nullptr;
    Boot([&](Scene& s) { car = &BuildCar(s, 1); });
    ASSERT_TRUE(SelectBodyKit(*car, KitSlot::Hood, 3));
    EXPECT_EQ(SelectedBodyKit(*car, KitSlot::Hood), 3);
    // The scene's Find passes over inactive objects. Hood0 still exists under the car, but it is
    // switched off and so isn't found by its path.
    EXPECT_TRUE(engine.activeScene().Find(std::string(car->name()) + "/Tuning/Hood/Hood3"));
    EXPECT_FALSE(engine.activeScene().Find(std::string(car->name()) + "/Tuning/Hood/Hood0"));

    ASSERT_TRUE(SelectBodyKit(*car, KitSlot::Wheels, 2));
    // One choice of wheels has to reach all four corners, so each wheel's own list of rims is
    // checked.
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        std::vector<GameObject*> sets = BodyKitOptions(*car, KitSlot::Wheels, wheel);
        for (size_t i = 0; i < sets.size(); ++i)
            EXPECT_EQ(sets[i]->activeSelf(), i == 2) << wheel << " set " << i;
    }
    // An option the slot does not have falls back to the stock part.
    ASSERT_TRUE(SelectBodyKit(*car, KitSlot::Spoiler, 42));
    EXPECT_EQ(SelectedBodyKit(*car, KitSlot::Spoiler), 0);
    GameObject& stranger = engine.activeScene().CreateObject("NotACar");
    // An object without kit slots makes selection fail and reads as -1, which keeps it apart from
    // 0, the stock part.
    EXPECT_FALSE(SelectBodyKit(stranger, KitSlot::Hood, 1));
    EXPECT_EQ(SelectedBodyKit(stranger, KitSlot::Hood), -1);
}

TEST_F(CarObjects, InstancesShareMeshesButOwnTheirPaint) {
    GameObject *a = nullptr, *b = nullptr;
    Boot([&](Scene& s) {
        a = &BuildCar(s, 2);
        b = &BuildCar(s, 2);
    });
    auto body = [](GameObject* car) { return &car->transform().Find("Body")->gameObject(); };
    // Comparing pointers, not contents: two cars of one model use the very same mesh object, while
    // each gets a paint material of its own.
    EXPECT_EQ(body(a)->GetComponent<MeshFilter>()->mesh, body(b)->GetComponent<MeshFilter>()->mesh);
    auto paint_a = body(a)->GetComponent<MeshRenderer>()->materials[0];
    EXPECT_NE(paint_a, body(b)->GetComponent<MeshRenderer>()->materials[0]);
    // Kit parts wear the body's own paint, so a colour change reaches them too.
    auto* hood = a->transform().Find("Tuning/Hood/Hood0")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(hood->materials[0], paint_a);
    auto plate = [](GameObject* car) {
        return car->transform()
            .Find("Body/PlateFront")
            ->gameObject()
            .GetComponent<MeshRenderer>()
            ->materials[0];
    };
    EXPECT_EQ(plate(a), plate(b)) << "one plate material for every car";
    EXPECT_EQ(CarMeshes(engine.resources(), 2).get(), CarMeshes(engine.resources(), 2).get());
    // A repaint or a part switched on one car reaches no other car of that model.
    paint_a->SetColor({0.1f, 0.9f, 0.1f, 1.f});
    EXPECT_NE(body(b)->GetComponent<MeshRenderer>()->materials[0]->GetColor(props::kColor),
              paint_a->GetColor(props::kColor));
    ASSERT_TRUE(SelectBodyKit(*a, KitSlot::Spoiler, 2));
    EXPECT_EQ(SelectedBodyKit(*b, KitSlot::Spoiler), 0);
}

TEST_F(CarObjects, AnIndexOutOfRangeBuildsTheNearestCarAndSaysSo) {
    // The capture has to exist before Boot, because the message is logged while the car is being
    // built.
    LogCapture log;
    GameObject* car = nullptr;
    Boot([&](Scene& s) { car = &BuildCar(s, 99); });
    EXPECT_EQ(car->name(), CarModelAt(CarCount() - 1).name);
    EXPECT_TRUE(log.Contains("not in the list"));
}

}  // namespace
}  // namespace ts
