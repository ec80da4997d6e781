/*
 * Gives paint tests a booted garage in which buttons and sliders call the real screen and
 * catalogue methods through their listeners. A test first sets the store, configure or
 * paint_before_catalogue, then calls Boot, which runs Build inside the scene set-up and steps one
 * frame. Build makes the components, then the cars, then the widgets, and leaves pointers to them
 * in the fixture's fields. Those pointers are null until Boot. The catalogue rows, the screen's
 * material lists and the cars vector share one car index, and tests rely on that.
 */
#pragma once
// A garage scene for the paint screen: one object with the audio source, the catalogue, the paint
// screen and a paint particle system; three catalogue cars, the first two with a body (body and glass
// materials), four wheels (rim material), a neon projector and a plate label, the third without paint
// rows; the screen's sliders, text field and real buttons; and a private livery folder.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "garage/car_selector.h"
#include "core/store_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/png_codec.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "garage/change_color.h"

namespace ts::testing_paint {

namespace fs = std::filesystem;

// The name and the fill both identify a picture, so a test can tell which one ended up on a
// material.
inline std::shared_ptr<Texture> Picture(std::string name, Color fill) {
    auto t = std::make_shared<Texture>(2, 2, fill);
    t->name = std::move(name);
    return t;
}

// Holds the very materials that hang on the car's renderers and stand in the screen's lists, so a
// test can inspect a car without searching the scene.
struct PaintCar {
    GameObject* model = nullptr;
    std::shared_ptr<Material> body, glass, rim, light;
    TextMesh* plate_label = nullptr;
};

struct PaintGarage : ::testing::Test {
    static constexpr int kPaintedCars = 2;  // car 2 is in the catalogue but has no paint rows
    Engine engine{EngineConfig{5}};
    fs::path livery_dir;
    // Runs at the end of the scene set-up: change fields, reorder nothing.
    std::function<void(Scene&)> configure = [](Scene&) {};
    // Set it before Boot. It decides which of the two components joins the root object first, so
    // tests can cover both orders.
    bool paint_before_catalogue = false;

    GameObject* root = nullptr;
    AudioSource* audio = nullptr;
    CarSelector* cat = nullptr;
    ChangeColor* paint = nullptr;
    ParticleSystem* particles = nullptr;
    // Indexed like the catalogue, but with entries for cars 0 and 1 alone; cars[2] is out of
    // range.
    std::vector<PaintCar> cars;
    // One material serves the plates of both painted cars, so a picture set on it shows on both.
    std::shared_ptr<Material> plate_material = std::make_shared<Material>(shaders::kStandard, "Plate");
    std::vector<std::shared_ptr<Texture>> liveries = {Picture("Livery0", colors::kRed),
                                                      Picture("Livery1", colors::kGreen),
                                                      Picture("Livery2", colors::kBlue)};
    std::vector<std::shared_ptr<Texture>> plates = {Picture("Plate0", colors::kWhite),
                                                    Picture("Plate1", colors::kGrey),
                                                    Picture("Plate2", colors::kBlack)};
    std::vector<std::shared_ptr<Texture>> decals = {
        Picture("Decal0", colors::kRed), Picture("Decal1", colors::kGreen), Picture("Decal2", colors::kBlue)};
    std::shared_ptr<Texture> complete_alpha = Picture("CompleteAlpha", colors::kClear);
    std::shared_ptr<AudioClip> button_clip = AudioClip::CreateSilent("Button", 8000, 1, 800);
    std::shared_ptr<AudioClip> spray_clip = AudioClip::CreateSilent("Spray", 8000, 1, 800);

    Slider *red = nullptr, *green = nullptr, *blue = nullptr, *gloss = nullptr, *metal = nullptr;
    Slider *neon_r = nullptr, *neon_g = nullptr, *neon_b = nullptr, *pulse = nullptr;
    Slider *glass_r = nullptr, *glass_g = nullptr, *glass_b = nullptr;
    Slider *wheel_r = nullptr, *wheel_g = nullptr, *wheel_b = nullptr;
    InputField* plate_field = nullptr;
    Text* section_text = nullptr;
    GameObject *body_section = nullptr, *details_section = nullptr, *paint_panel = nullptr;
    Button *confirm = nullptr, *plate_next = nullptr, *plate_previous = nullptr, *decal_next = nullptr,
           *decal_previous = nullptr, *next_section = nullptr, *next_car = nullptr, *previous_car = nullptr;
    std::vector<Button*> livery_buttons;  // 0, 1, 2 and one past the list (3)

    void SetUp() override {
        // The selector's statics outlive a fixture. They are reset before and after each test so
        // that no car choice leaks in from an earlier test or out to a later one.
        CarSelector::ResetStatics();
        static std::atomic<int> counter{0};
        // The process id separates test runs going on at the same time, and the counter separates
        // tests within one process.
        livery_dir = fs::temp_directory_path() /
                     ("ts_paint_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)) / "Livery";
        // Process ids get reused, so a folder of the same name may remain from an earlier run.
        fs::remove_all(livery_dir.parent_path());
        // Creates the parent alone. The Livery folder itself is absent at first, which is the
        // state of a player who has never painted a livery.
        fs::create_directories(livery_dir.parent_path());
    }
    void TearDown() override {
        CarSelector::ResetStatics();
        // With an error code remove_all reports a failed deletion instead of throwing, so leftover
        // files don't fail the test.
        std::error_code ec;
        fs::remove_all(livery_dir.parent_path(), ec);
    }

    template <typename T>
    T& Widget(Scene& s, std::string name) {
        return s.CreateObject(std::move(name)).AddComponent<T>();
    }
    // The scene owns the button; the returned pointer is valid as long as the scene keeps the
    // object.
    Button* ButtonFor(Scene& s, std::string name, std::function<void()> action) {
        Button& b = Widget<Button>(s, std::move(name));
        b.onClick.AddListener(std::move(action));
        return &b;
    }
    // Copies the paint pointer into the listener at this moment, so the ChangeColor component must
    // exist before the first slider is made. The button listeners differ: they capture the fixture
    // and read paint when pressed.
    Slider* SliderFor(Scene& s, std::string name, void (ChangeColor::*set)(float), float max = 1.f) {
        Slider& slider = Widget<Slider>(s, std::move(name));
        slider.maxValue = max;
        slider.onValueChanged.AddListener([target = paint, set](float v) { (target->*set)(v); });
        return &slider;
    }

    // Appends to the catalogue and to the screen's parallel lists in the same pass, which keeps
    // their indices equal. For car 1, the Hatch, cat->car[1], paint->Mat[1] and cars[1] all
    // describe the same model.
    void BuildCars(Scene& s) {
        const char* names[] = {"Coupe", "Hatch", "Van"};
        for (int c = 0; c < 3; ++c) {
            GameObject& model = s.CreateObject(names[c]);
            CarSelector::Cars row;
            row.name = names[c];
            row.carObj = &model;
            cat->car.push_back(row);
            // The Van (index 2) leaves here with a catalogue row and a bare model. The screen's
            // lists therefore end at index 1, and selecting the Van tests an index beyond them.
            if (c >= kPaintedCars) continue;

            PaintCar car;
            car.model = &model;
            const std::string n = names[c];
            car.body = std::make_shared<Material>(shaders::kStandard, n + "Body");
            car.glass = std::make_shared<Material>(shaders::kGlass, n + "Glass");
            car.rim = std::make_shared<Material>(shaders::kStandard, n + "Rim");
            car.light = std::make_shared<Material>(shaders::kProjector, n + "Neon");
            auto& body = s.CreateObject("Body", &model.transform()).AddComponent<MeshRenderer>();
            // The slot order matters to a test that looks through the renderer: body paint is slot
            // 0 and glass is slot 1.
            body.materials = {car.body, car.glass};
            // All four wheels share one rim material, so a single colour change reaches the whole
            // set.
            for (const char* corner : {"FR", "RR", "FL", "RL"})
                s.CreateObject(std::string("Wheel") + corner, &model.transform())
                    .AddComponent<MeshRenderer>()
                    .materials = {car.rim};
            s.CreateObject("Neon", &model.transform()).AddComponent<Projector>().material = car.light;
            GameObject& plate = s.CreateObject("Plate", &model.transform());
            plate.AddComponent<MeshRenderer>().materials = {plate_material};
            car.plate_label = &s.CreateObject("PlateText", &plate.transform()).AddComponent<TextMesh>();

            paint->Mat.push_back(car.body);
            paint->GMat.push_back(car.glass);
            paint->w1Mat.push_back(car.rim);
            paint->Nmat.push_back(car.light);
            paint->PlateTexts.push_back(car.plate_label);
            cars.push_back(car);
        }
    }

    // Needs audio and paint to be set already, since it copies the one and fills in the other.
    // Each widget is stored twice, in the screen's own field and in the fixture's, so a test
    // drives the same object that the screen reads.
    void BuildScreen(Scene& s) {
        paint->Livery = liveries;
        paint->PlateMaterial = plate_material;
        paint->Plates = plates;
        paint->Decals = decals;
        paint->CompleteAlpha = complete_alpha;
        paint->AuSource = audio;
        paint->ButtonSound = button_clip;
        paint->SprayLoadSound = spray_clip;
        paint->LiveryFolder = livery_dir;

        paint->CarColorRed = red = SliderFor(s, "Red", &ChangeColor::SetR);
        paint->CarColorGreen = green = SliderFor(s, "Green", &ChangeColor::SetG);
        paint->CarColorBlue = blue = SliderFor(s, "Blue", &ChangeColor::SetB);
        paint->CarGloss = gloss = SliderFor(s, "Gloss", &ChangeColor::SetGloss);
        paint->CarMetal = metal = SliderFor(s, "Metal", &ChangeColor::SetMetal);
        paint->NeonRslider = neon_r = SliderFor(s, "NeonR", &ChangeColor::SetNeonR);
        paint->NeonGslider = neon_g = SliderFor(s, "NeonG", &ChangeColor::SetNeonG);
        paint->NeonBslider = neon_b = SliderFor(s, "NeonB", &ChangeColor::SetNeonB);
        // The pulse speed runs from the slider's minimum up to 5, while the other sliders keep the
        // default maximum of 1 given to SliderFor.
        paint->NeonPulseSlider = pulse = SliderFor(s, "Pulse", &ChangeColor::SetNeonPulseSpeed, 5.f);
        paint->GlassRslider = glass_r = SliderFor(s, "GlassR", &ChangeColor::SetGlassR);
        paint->GlassGslider = glass_g = SliderFor(s, "GlassG", &ChangeColor::SetGlassG);
        paint->GlassBslider = glass_b = SliderFor(s, "GlassB", &ChangeColor::SetGlassB);
        paint->WheelRslider = wheel_r = SliderFor(s, "WheelR", &ChangeColor::SetWheelR);
        paint->WheelGslider = wheel_g = SliderFor(s, "WheelG", &ChangeColor::SetWheelG);
        paint->WheelBslider = wheel_b = SliderFor(s, "WheelB", &ChangeColor::SetWheelB);

        plate_field = &Widget<InputField>(s, "PlateInput");
        plate_field->onValueChanged.AddListener(
            [this](std::string text) { paint->PlateText(std::move(text)); });
        paint->PlateTextText = plate_field;

        paint->SectionText = section_text = &Widget<Text>(s, "SectionText");
        paint->BodySection = body_section = &s.CreateObject("BodySection");
        paint->DetailsSection = details_section = &s.CreateObject("DetailsSection");
        paint->PaintPanel = paint_panel = &s.CreateObject("PaintPanel");

        confirm = ButtonFor(s, "Confirm", [this] { paint->ConfirmColor(); });
        plate_next = ButtonFor(s, "PlateNext", [this] { paint->PlateNext(); });
        plate_previous = ButtonFor(s, "PlatePrevious", [this] { paint->PlatePrevious(); });
        decal_next = ButtonFor(s, "DecalNext", [this] { paint->decalNext(); });
        decal_previous = ButtonFor(s, "DecalPrevious", [this] { paint->decalPrevious(); });
        next_section = ButtonFor(s, "NextSection", [this] { paint->NextSection(); });
        // The car buttons go to the catalogue and not to the paint screen, so a press also
        // exercises the link that Build sets through ColorScript.
        next_car = ButtonFor(s, "NextCar", [this] { cat->Next(); });
        previous_car = ButtonFor(s, "PreviousCar", [this] { cat->Previous(); });
        // Each lambda copies liv. A reference would leave the buttons with a variable that is gone
        // once the loop ends.
        for (int liv = 0; liv <= 3; ++liv)
            livery_buttons.push_back(
                ButtonFor(s, "Livery" + std::to_string(liv), [this, liv] { paint->SetLivery(liv); }));
    }

    // The order is fixed by what each step uses: BuildCars appends to cat and paint, and
    // BuildScreen copies audio and binds sliders to paint. configure comes last so that a test's
    // changes are not overwritten by the defaults.
    void Build(Scene& s) {
        root = &s.CreateObject("Garage");
        audio = &root->AddComponent<AudioSource>();
        // Neither sound nor particles start by themselves, so whatever plays later was started by
        // the code under test.
        audio->playOnAwake = false;
        particles = &root->AddComponent<ParticleSystem>();
        particles->playOnAwake = false;
        if (paint_before_catalogue) paint = &root->AddComponent<ChangeColor>();
        cat = &root->AddComponent<CarSelector>();
        if (!paint_before_catalogue) paint = &root->AddComponent<ChangeColor>();
        cat->ColorScript = paint;
        BuildCars(s);
        BuildScreen(s);
        configure(s);
    }

    // Values that the screen should find at start must be in the store before this call. The one
    // frame lets start-up work finish before the test looks. A failed ASSERT leaves this function
    // but not the calling test.
    void Boot() {
        engine.scenes().Register({"Garage", [this](Scene& s) { Build(s); }});
        ASSERT_TRUE(engine.Boot("Garage"));
        engine.Frame(1.f / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    PersistentStore& store() { return engine.store(); }

    // A painted livery file of one colour for car `car`, slot `slot`.
    void WriteLivery(int car, int slot, Color fill) {
        // SetUp leaves this folder out, so it is made on first use; repeated calls are harmless.
        fs::create_directories(livery_dir);
        std::string error;
        // The file is 4 by 3 pixels while the built-in pictures are 2 by 2, so size as well as
        // colour shows which one was loaded.
        ASSERT_TRUE(
            SavePngFileAtomic(livery_dir / keys::LiveryFileName(car, slot), Texture(4, 3, fill), &error))
            << error;
    }
};

// Exact float comparisons are fine: every value here is stored and read back unchanged.
inline void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    // Channels are compared one by one so that a failure names the channel as well as the item
    // given in what.
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

}  // namespace ts::testing_paint
