/*
 * Checks that a car in the driving scene wears the paint chosen in the garage. The fixture builds
 * the same car model twice, giving one to PaintLoader and the other to the garage's paint screen,
 * both reading one store. Tests write paint values or livery files first, boot the scene, and then
 * compare the visible materials of the two cars with each other and with the expected values. The
 * last tests cover liveries that cannot be shown and must fall back to the first predefined one.
 */
#include "loaders/paint_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "assets/meshes/asset_textures.h"
#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_codec.h"
#include "tests/loaders/built_car_scene.h"
#include "garage/change_color.h"

namespace ts {
namespace {

namespace fs = std::filesystem;
using keys::Channel;

// Serves both as the model to build and as the car number in the store's keys, so the two have to
// agree.
constexpr int kCar = 2;

// The livery is held by pointer, so two looks match only when they share the same texture object,
// not merely equal pixels.
struct Look {
    Color body, glass, rim, neon;
    float gloss, metal;
    std::shared_ptr<Texture> livery;
};

// Reads what is shown from the car's own renderers and projector, not from the loader. Each path
// must exist in the built car, because the result of Find is used straight away.
Look LookOf(GameObject& car) {
    auto material = [&](const char* path) {
        return car.transform().Find(path)->gameObject().GetComponent<MeshRenderer>()->material();
    };
    auto body = material("Body");
    return {body->GetColor(props::kColor),
            material("Body/Glass")->GetColor(props::kColor),
            material("WheelFR/Rim/Wheels3")->GetColor(props::kColor),
            car.transform()
                .Find("NeonProjector")
                ->gameObject()
                .GetComponent<Projector>()
                ->material->GetColor(props::kColor),
            body->GetFloat(props::kGlossiness),
            body->GetFloat(props::kMetallic),
            body->mainTexture()};
}

// Compares floats exactly, which works because both sides take their values from the same store.
void ExpectSame(const Look& a, const Look& b) {
    EXPECT_EQ(a.body, b.body);
    EXPECT_EQ(a.glass, b.glass);
    EXPECT_EQ(a.rim, b.rim);
    EXPECT_EQ(a.neon, b.neon);
    EXPECT_EQ(a.gloss, b.gloss);
    EXPECT_EQ(a.metal, b.metal);
    EXPECT_EQ(a.livery, b.livery);
}

struct PaintLoaderTest : ::testing::Test {
    fs::path data_dir;
    std::unique_ptr<testing::BuiltCarScene> scene;

    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test runs going on at the same time apart, and the counter does the
        // same for tests within one process. A folder left by an earlier process with the same id
        // is cleared first.
        data_dir = fs::temp_directory_path() /
                   ("ts_paint_loader_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(data_dir);
        fs::create_directories(data_dir / "Livery");
        NewScene();
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(data_dir, ec);
    }
    // The data folder stays the same, but store() then refers to the new scene's engine, so a test
    // must write its values after this call.
    void NewScene() { scene = std::make_unique<testing::BuiltCarScene>(5, data_dir); }
    PersistentStore& store() { return scene->engine.store(); }
    // Takes one of the key functions and writes red, green and blue. The alpha of `c` is ignored,
    // so a test that needs one stores it separately.
    void StoreColor(std::string (*key)(int, Channel), Color c) {
        store().WriteFloat(key(kCar, Channel::R), c.r);
        store().WriteFloat(key(kCar, Channel::G), c.g);
        store().WriteFloat(key(kCar, Channel::B), c.b);
    }
    // Car 0 of the scene gets the driving scene's loader, car 1 the garage's paint screen, set up
    // the way the garage scene sets it up.
    void BootBoth() {
        scene->Boot([&](Scene& s) {
            // Driving() and Garage() pick cars by the order in which they were built, so this car
            // has to stay first.
            PaintLoader::SetUpFromBuiltCar(scene->Car(s, kCar), kCar);
            GameObject& garage_car = scene->Car(s, kCar);
            auto first = [&](const char* path) {
                return garage_car.transform()
                    .Find(path)
                    ->gameObject()
                    .GetComponent<MeshRenderer>()
                    ->material();
            };
            auto& paint = s.CreateObject("PaintScreen").AddComponent<ChangeColor>();
            // The lists are indexed by car number, so they need kCar + 1 = 3 entries. Those for
            // cars 0 and 1 stay null, and only the selected car's entry is filled.
            paint.Mat.resize(kCar + 1);
            paint.GMat.resize(kCar + 1);
            paint.w1Mat.resize(kCar + 1);
            paint.Nmat.resize(kCar + 1);
            paint.Mat[kCar] = first("Body");
            paint.GMat[kCar] = first("Body/Glass");
            paint.w1Mat[kCar] = first("WheelFL/Rim/Wheels0");
            paint.Nmat[kCar] = garage_car.transform()
                                   .Find("NeonProjector")
                                   ->gameObject()
                                   .GetComponent<Projector>()
                                   ->material;
            paint.Livery = LiveryTextures(s.engine().resources());
            paint.LiveryFolder = data_dir / "Livery";
            paint.CarSelected = kCar;
        });
    }
    Look Driving() { return LookOf(*scene->cars[0]); }
    Look Garage() { return LookOf(*scene->cars[1]); }
    // Comparing a livery with this result by pointer relies on LiveryTextures handing back the
    // same objects for the same resources.
    std::shared_ptr<Texture> Predefined(int i) {
        return LiveryTextures(scene->engine.resources())[static_cast<size_t>(i)];
    }
};

TEST_F(PaintLoaderTest, AFreshSaveShowsTheGaragesDefaults) {
    BootBoth();
    const Look look = Driving();
    // Comparing the two cars first shows that they agree; the values below then show that they
    // agree on the right thing.
    ExpectSame(look, Garage());
    EXPECT_EQ(look.body, (Color{0.f, 0.f, 0.f, 1.f}));  // the garage shows a fresh car black
    EXPECT_FLOAT_EQ(look.gloss, keys::kDefaultGloss);
    EXPECT_EQ(look.metal, 0.f);
    EXPECT_EQ(look.glass, (Color{0.f, 0.f, 0.f, 1.f}));
    // With nothing stored the rims are white, unlike the body, glass and neon, which start black.
    EXPECT_EQ(look.rim, (Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(look.neon, (Color{0.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(look.livery, Predefined(0));
}

TEST_F(PaintLoaderTest, StoredPaintAppearsOnTheCarAsInTheGarage) {
    StoreColor(keys::BodyColor, {0.2f, 0.4f, 0.6f, 1.f});
    store().WriteFloat(keys::Gloss(kCar), 0.5f);
    store().WriteFloat(keys::Metal(kCar), 0.7f);
    store().WriteInt(keys::Livery(kCar), 3);
    StoreColor(keys::Glass, {0.1f, 0.2f, 0.3f, 1.f});
    // The glass has a stored alpha of its own. The 1 in the colour above never reaches the store,
    // so the 0.4 checked below comes from here.
    store().WriteFloat(keys::Glass(kCar, Channel::A), 0.4f);
    StoreColor(keys::RimColor, {0.9f, 0.1f, 0.f, 1.f});
    StoreColor(keys::NeonColor, {0.f, 1.f, 0.5f, 1.f});
    BootBoth();
    const Look look = Driving();
    ExpectSame(look, Garage());
    EXPECT_EQ(look.body, (Color{0.2f, 0.4f, 0.6f, 1.f}));
    EXPECT_EQ(look.gloss, 0.5f);
    EXPECT_EQ(look.metal, 0.7f);
    EXPECT_EQ(look.livery, Predefined(3));
    EXPECT_EQ(look.glass, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(look.rim, (Color{0.9f, 0.1f, 0.f, 1.f}));  // on every wheel set
    EXPECT_EQ(look.neon, (Color{0.f, 1.f, 0.5f, 1.f}));
    // Body-kit parts wear the body's paint.
    Transform* bumper = scene->cars[0]->transform().Find("Tuning/FrontBumper/FrontBumper2");
    EXPECT_EQ(bumper->gameObject().GetComponent<MeshRenderer>()->material()->GetColor(props::kColor),
              look.body);
}

TEST_F(PaintLoaderTest, AStoredLiveryPastTheListShowsLiveryZero) {
    store().WriteInt(keys::Livery(kCar), 57);
    // The capture has to exist before the boot, because the message is logged while the scene is
    // being started.
    LogCapture log;
    BootBoth();
    EXPECT_EQ(Driving().livery, Predefined(0));
    EXPECT_TRUE(log.Contains("PaintLoader, car 2: stored livery 57"));
    EXPECT_EQ(store().ReadInt(keys::Livery(kCar), 0), 57);  // kept for a longer list
}

TEST_F(PaintLoaderTest, APaintedLiveryIsReadFromTheSaveFolder) {
    // The small 8 x 8 size tells this picture from the predefined liveries, and the name check
    // shows which file it came from.
    Texture painted(8, 8, {0.f, 1.f, 0.f, 1.f});
    ASSERT_TRUE(SavePngFileAtomic(data_dir / "Livery" / keys::LiveryFileName(kCar, 1), painted));
    // A painted livery shares the integer key with the predefined ones; PaintedLiveryValue turns
    // slot 1 into the number that marks it as painted.
    store().WriteInt(keys::Livery(kCar), keys::PaintedLiveryValue(1));
    BootBoth();
    for (const Look& look : {Driving(), Garage()}) {
        ASSERT_TRUE(look.livery);
        EXPECT_EQ(look.livery->width(), 8);
        EXPECT_EQ(look.livery->name, keys::LiveryFileName(kCar, 1));
    }
}

// Garbage in the file, no file, no folder: the predefined default shows, a line says why, and the
// file is left as it was.
TEST_F(PaintLoaderTest, AnUnreadablePaintedLiveryFallsBackToTheDefault) {
    const fs::path file = data_dir / "Livery" / keys::LiveryFileName(kCar, 4);
    // Begins with a correct PNG signature and then breaks off into text, so looking at the first
    // bytes is not enough to reject it.
    const std::string garbage = "\x89PNG\r\n\x1a\nnot really a picture";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* logged;
    } cases[] = {
        {"garbage", [&] { std::ofstream(file, std::ios::binary) << garbage; }, "Livery_24.png"},
        {"no file", [&] { fs::remove(file); }, "no such file"},
        {"no folder", [&] { fs::remove_all(data_dir / "Livery"); }, "no painted livery folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        // Runs before the boot, so that the loader finds the folder in the state the case
        // describes.
        c.prepare();
        store().WriteInt(keys::Livery(kCar), keys::PaintedLiveryValue(4));
        LogCapture log;
        // No paint screen is built here, so the fallback and the logged line are the loader's own.
        scene->Boot([&](Scene& s) { PaintLoader::SetUpFromBuiltCar(scene->Car(s, kCar), kCar); });
        EXPECT_EQ(Driving().livery, Predefined(0));
        EXPECT_TRUE(log.Contains(c.logged));
        // Only the garbage case leaves a file behind, so only there can its bytes be compared with
        // what was written.
        if (&c == &cases[0]) {
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
        }
    }
}

}  // namespace
}  // namespace ts
