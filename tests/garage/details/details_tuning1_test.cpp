/*
 * Drives the suspension screen through its sliders and buttons in a scene built in code, then
 * checks the car parts, the slider values and the six floats stored per car. Slider moves change
 * the shown model at once, Back writes them to the store, and a car change loads the new car's
 * stored values onto sliders and model. Build runs as part of booting, so stored values, the
 * component order and the configure hook must be set before Boot.
 */
#include "garage/details_tuning1.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "garage/car_selector.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace ts {
namespace {

// Default for reading a missing key. It lies far outside the slider range of -10 to 10, so a
// stored 0 cannot be mistaken for an absent value.
constexpr float kNotStored = -12345.f;
const std::array<const char*, 2> kNames = {"Coupe", "Hatch"};

// The parts of one car model in the order the row names them.
enum Part { FL, FR, RL, RR, BodyPart, TuningPart, kParts };

// Compares local positions, relative to the car model, with a small tolerance for float sums.
void ExpectAt(const GameObject* part, glm::vec3 expected) {
    const glm::vec3 at = part->transform().localPosition();
    EXPECT_NEAR(at.x, expected.x, 1e-5f) << part->name();
    EXPECT_NEAR(at.y, expected.y, 1e-5f) << part->name();
    EXPECT_NEAR(at.z, expected.z, 1e-5f) << part->name();
}

// Same rotation as the Euler angles (either sign of the quaternion).
void ExpectTurned(const GameObject* wheel, glm::vec3 euler) {
    // For unit quaternions this dot product is the cosine of half the angle between them. The
    // tolerance of 1e-6 allows about 0.16 degrees, so a wheel one degree off fails.
    const float dot = std::abs(glm::dot(wheel->transform().localRotation(), EulerToQuat(euler)));
    EXPECT_NEAR(dot, 1.f, 1e-6f) << wheel->name() << " is not turned to " << euler.x << ", " << euler.y
                                 << ", " << euler.z;
}

// A garage: the catalogue object (audio source, catalogue, suspension screen), two car models with
// wheels, body and tuning objects placed off their stock positions, the six sliders, the back button
// and the catalogue's browse buttons.
struct DetailsScreen : ::testing::Test {
    Engine engine{EngineConfig{7}};
    // Read by Build to choose which of the two components is added to the garage object first.
    bool details_before_catalogue = false;
    // Hook for changing the screen's settings at the end of Build. The default does nothing,
    // because calling an empty std::function would throw.
    std::function<void(DetailsTuning1&)> configure = [](DetailsTuning1&) {};

    CarSelector* cat = nullptr;
    DetailsTuning1* details = nullptr;
    AudioSource* audio = nullptr;
    // Indexed by car, then by Part; stock uses the same layout, so the two can be compared slot by
    // slot.
    std::array<std::array<GameObject*, kParts>, 2> parts{};
    std::array<std::array<glm::vec3, kParts>, 2> stock{};
    // Front camber, rear camber, front offset, rear offset, front height, rear height.
    std::array<Slider*, 6> sliders{};
    Button *back = nullptr, *next = nullptr, *previous = nullptr;
    std::shared_ptr<AudioClip> click = AudioClip::CreateSilent("Click", 8000, 1, 800);

    void SetUp() override { CarSelector::ResetStatics(); }
    void TearDown() override { CarSelector::ResetStatics(); }

    Button* ButtonFor(Scene& s, const char* name, std::function<void()> action) {
        Button& b = s.CreateObject(name).AddComponent<Button>();
        b.onClick.AddListener(std::move(action));
        return &b;
    }

    void Build(Scene& s) {
        GameObject& garage = s.CreateObject("Garage");
        audio = &garage.AddComponent<AudioSource>();
        audio->playOnAwake = false;
        // Exactly one of the two conditional lines runs, so the screen is added once, either
        // before or after the catalogue.
        if (details_before_catalogue) details = &garage.AddComponent<DetailsTuning1>();
        cat = &garage.AddComponent<CarSelector>();
        if (!details_before_catalogue) details = &garage.AddComponent<DetailsTuning1>();
        // The browse buttons call only the catalogue, so this link is how a car change reaches the
        // suspension screen.
        cat->DetailsScript = details;
        details->ButtonSound = click;

        const char* slider_names[] = {"FrontCamber", "RearCamber",  "FrontOffset",
                                      "RearOffset",  "FrontHeight", "RearHeight"};
        for (int i = 0; i < 6; ++i) {
            sliders[i] = &s.CreateObject(slider_names[i]).AddComponent<Slider>();
            // The range is wide enough for the values the tests set, which run from -6 to 7.
            sliders[i]->minValue = -10.f;
            sliders[i]->maxValue = 10.f;
        }
        // This order matches the key suffixes in Store and Stored, so slider values and stored
        // values can be compared as whole arrays.
        details->FrontCamberSlider = sliders[0];
        details->RearCamberSlider = sliders[1];
        details->FrontOffSetSlider = sliders[2];
        details->RearOffSetSlider = sliders[3];
        details->FrontHeighSlider = sliders[4];
        details->RearHeighSlider = sliders[5];

        for (int c = 0; c < 2; ++c) {
            GameObject& model = s.CreateObject(kNames[c]);
            cat->car.push_back({.name = kNames[c], .carObj = &model, .price = 1000});
            // Shifts the second car's stock positions, so using the wrong row shows up: the front
            // left wheel sits at x -0.8 on the first car and -0.9 on the second.
            const float k = 0.1f * c;
            stock[c] = {glm::vec3(-0.8f - k, 0.3f, 1.3f + k),  glm::vec3(0.8f + k, 0.3f, 1.3f + k),
                        glm::vec3(-0.8f - k, 0.3f, -1.2f - k), glm::vec3(0.8f + k, 0.3f, -1.2f - k),
                        glm::vec3(0.f, 0.45f + k, 0.05f),      glm::vec3(0.02f, 0.6f + k, -0.1f)};
            const char* part_names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "Body", "Tuning"};
            for (int p = 0; p < kParts; ++p) {
                parts[c][p] = &s.CreateObject(part_names[p], &model.transform());
                // Parts start far from stock and turned by 30 degrees, so a part found at stock
                // must have been put there by the screen, and one still at 9 was left alone.
                parts[c][p]->transform().SetLocalPosition({9.f, 9.f, 9.f});
                parts[c][p]->transform().SetLocalEulerAngles({0.f, 30.f, 0.f});
            }
            DetailsTuning1::Cars row;
            row.name = kNames[c];
            row.WheelFL = parts[c][FL];
            row.WheelFR = parts[c][FR];
            row.WheelRL = parts[c][RL];
            row.WheelRR = parts[c][RR];
            row.Body = parts[c][BodyPart];
            row.Tuning = parts[c][TuningPart];
            row.StockWheelFL = stock[c][FL];
            row.StockWheelFR = stock[c][FR];
            row.StockWheelRL = stock[c][RL];
            row.StockWheelRR = stock[c][RR];
            row.StockBody = stock[c][BodyPart];
            row.StockTuning = stock[c][TuningPart];
            details->car.push_back(row);
        }
        // The actions read details and cat through the fixture when pressed, not when the button
        // is made.
        back = ButtonFor(s, "DetailsBack", [this] { details->Back(); });
        next = ButtonFor(s, "NextCar", [this] { cat->Next(); });
        previous = ButtonFor(s, "PreviousCar", [this] { cat->Previous(); });
        // Runs after the references and rows are set, so a test can override what Build chose.
        configure(*details);
    }

    void Boot() {
        engine.scenes().Register({"Garage", [this](Scene& s) { Build(s); }});
        ASSERT_TRUE(engine.Boot("Garage"));
        engine.Frame(1.f / 60);
    }

    void Store(const char* car, const std::array<float, 6>& values) {
        // The rear values are stored under "Back" names, for example "Coupe_BackCamber", although
        // the sliders say Rear.
        const char* suffixes[] = {"_FrontCamber", "_BackCamber",  "_FrontOffset",
                                  "_BackOffset",  "_FrontHeight", "_BackHeight"};
        for (int i = 0; i < 6; ++i) engine.store().WriteFloat(std::string(car) + suffixes[i], values[i]);
    }
    // Reads the six values in slider order; a key that was never written comes back as kNotStored.
    std::array<float, 6> Stored(const char* car) {
        const char* suffixes[] = {"_FrontCamber", "_BackCamber",  "_FrontOffset",
                                  "_BackOffset",  "_FrontHeight", "_BackHeight"};
        std::array<float, 6> out{};
        for (int i = 0; i < 6; ++i)
            out[i] = engine.store().ReadFloat(std::string(car) + suffixes[i], kNotStored);
        return out;
    }
    std::array<float, 6> SliderValues() {
        std::array<float, 6> out{};
        for (int i = 0; i < 6; ++i) out[i] = sliders[i]->value();
        return out;
    }
    void ExpectStock(int c) {
        for (int p = 0; p < kParts; ++p) ExpectAt(parts[c][p], stock[c][p]);
        // Only the wheels are checked for rotation; FL to RR are the first four values of Part.
        for (int p = FL; p <= RR; ++p) ExpectTurned(parts[c][p], {0.f, 0.f, 0.f});
    }
};

TEST_F(DetailsScreen, FreshSaveShowsStockAndZeroSliders) {
    Boot();
    EXPECT_EQ(SliderValues(), (std::array<float, 6>{}));
    ExpectStock(0);
}

TEST_F(DetailsScreen, EachSliderMovesOnlyItsOwnPartsFromStock) {
    Boot();
    const auto& s = stock[0];
    const auto& p = parts[0];

    // Camber turns the wheels about the y axis, mirrored between the sides: the left takes the
    // value as it is and the right its negative.
    sliders[0]->SetValue(5.f);
    ExpectTurned(p[FL], {0.f, 5.f, 0.f});
    ExpectTurned(p[FR], {0.f, -5.f, 0.f});
    ExpectTurned(p[RL], {0.f, 0.f, 0.f});
    ExpectTurned(p[RR], {0.f, 0.f, 0.f});

    // A negative value flips both sides, giving -3 on the left and 3 on the right, while the front
    // wheels keep their 5.
    sliders[1]->SetValue(-3.f);
    ExpectTurned(p[RL], {0.f, -3.f, 0.f});
    ExpectTurned(p[RR], {0.f, 3.f, 0.f});
    ExpectTurned(p[FL], {0.f, 5.f, 0.f});

    // A positive offset brings both wheels towards the middle: the left goes from x -0.8 to -0.7
    // and the right from 0.8 to 0.7.
    sliders[2]->SetValue(0.1f);
    ExpectAt(p[FL], s[FL] + glm::vec3(0.1f, 0.f, 0.f));
    ExpectAt(p[FR], s[FR] - glm::vec3(0.1f, 0.f, 0.f));
    ExpectAt(p[RL], s[RL]);
    ExpectTurned(p[FL], {0.f, 5.f, 0.f});  // moving a wheel keeps its camber

    sliders[3]->SetValue(0.04f);
    ExpectAt(p[RL], s[RL] + glm::vec3(0.04f, 0.f, 0.f));
    ExpectAt(p[RR], s[RR] - glm::vec3(0.04f, 0.f, 0.f));
    ExpectAt(p[FL], s[FL] + glm::vec3(0.1f, 0.f, 0.f));

    // Repeated moves start from stock every time, so they never add up.
    for (float h : {0.05f, 0.2f, 0.05f}) sliders[4]->SetValue(h);
    // The body ends at 0.45 + 0.05 = 0.50, from the last height alone; adding up the three moves
    // would give 0.75.
    ExpectAt(p[BodyPart], s[BodyPart] + glm::vec3(0.f, 0.05f, 0.f));
    ExpectAt(p[TuningPart], s[TuningPart] + glm::vec3(0.f, 0.05f, 0.f));
    // Exact equality is wanted here, since stock plus zero has no rounding left over, unlike a
    // position reached by undoing earlier moves.
    sliders[4]->SetValue(0.f);
    EXPECT_EQ(p[BodyPart]->transform().localPosition(), s[BodyPart]);
    EXPECT_EQ(p[TuningPart]->transform().localPosition(), s[TuningPart]);

    // The rear height is kept but moves nothing.
    sliders[5]->SetValue(2.f);
    EXPECT_FLOAT_EQ(details->BackHeight, 2.f);
    EXPECT_EQ(p[BodyPart]->transform().localPosition(), s[BodyPart]);
    ExpectAt(p[RL], s[RL] + glm::vec3(0.04f, 0.f, 0.f));

    // Nothing reaches the store, nor the car not on the screen.
    EXPECT_FLOAT_EQ(Stored("Coupe")[0], kNotStored);
    for (int part = 0; part < kParts; ++part) ExpectAt(parts[1][part], {9.f, 9.f, 9.f});
}

// The three up flags with the vector index, 0 for x to 2 for z, along which the body is expected
// to move.
struct AxisCase {
    bool x, y, z;
    int moved_axis;  // -1: none
};

class DetailsUpAxis : public DetailsScreen, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(DetailsUpAxis, RideHeightMovesBodyAndTuningAlongTheLastSetAxis) {
    // The hook below captures this local by reference, which holds because Boot calls it while the
    // test is still running.
    const AxisCase c = GetParam();
    configure = [&](DetailsTuning1& d) {
        d.UpIsX = c.x;
        d.UpIsY = c.y;
        d.UpIsZ = c.z;
    };
    Boot();
    sliders[4]->SetValue(0.25f);
    // With no axis set, body and tuning stay where the scene placed them.
    glm::vec3 body{9.f}, tuning{9.f};
    // With x and y both set the index is 1: the body goes from y 0.45 to 0.70 and its x stays at
    // 0.
    if (c.moved_axis >= 0) {
        body = stock[0][BodyPart];
        tuning = stock[0][TuningPart];
        body[c.moved_axis] += 0.25f;
        tuning[c.moved_axis] += 0.25f;
    }
    ExpectAt(parts[0][BodyPart], body);
    ExpectAt(parts[0][TuningPart], tuning);
}

// Where several flags are set the later axis wins, so x with z gives 2. The last case sets none
// and expects no move.
INSTANTIATE_TEST_SUITE_P(Flags, DetailsUpAxis,
                         ::testing::Values(AxisCase{true, false, false, 0}, AxisCase{false, true, false, 1},
                                           AxisCase{false, false, true, 2}, AxisCase{true, true, false, 1},
                                           AxisCase{true, false, true, 2}, AxisCase{true, true, true, 2},
                                           AxisCase{false, false, false, -1}));

TEST_F(DetailsScreen, BackPlaysTheClickAndStoresAllSixUnderTheCarName) {
    Boot();
    // Six different values, so two keys or sliders swapped by mistake would not compare equal.
    const std::array<float, 6> set = {4.f, -2.f, 0.1f, -0.05f, 0.03f, 1.5f};
    for (int i = 0; i < 6; ++i) sliders[i]->SetValue(set[i]);
    ASSERT_TRUE(back->Press());
    EXPECT_EQ(audio->clip, click);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(Stored("Coupe"), set);
    // Back writes only the car on the screen; the other car still has no stored value.
    EXPECT_FLOAT_EQ(Stored("Hatch")[0], kNotStored);

    // Away to the other car and back: the stored values come back onto sliders and model.
    next->Press();
    // These zeros go to the second car and are not stored. They clear the sliders, so the values
    // seen after the return must come from the store.
    for (Slider* s : sliders) s->SetValue(0.f);
    previous->Press();
    EXPECT_EQ(details->CarSelected, 0);
    EXPECT_EQ(SliderValues(), set);
    ExpectTurned(parts[0][FL], {0.f, 4.f, 0.f});
    // A negative offset moves the wheels outwards: the rear right goes from x 0.8 to 0.85.
    ExpectAt(parts[0][RR], stock[0][RR] - glm::vec3(-0.05f, 0.f, 0.f));
    ExpectAt(parts[0][BodyPart], stock[0][BodyPart] + glm::vec3(0.f, 0.03f, 0.f));
}

TEST_F(DetailsScreen, CarChangesLoadEachCarsOwnValuesAndDropUnstoredChanges) {
    // Both cars are stored before Boot with different values, so start and car change can each be
    // told apart from defaults.
    Store("Coupe", {1.f, 2.f, 0.01f, 0.02f, 0.03f, 4.f});
    Store("Hatch", {-6.f, 0.f, 0.2f, 0.f, -0.04f, 0.f});
    Boot();
    EXPECT_EQ(SliderValues(), (std::array<float, 6>{1.f, 2.f, 0.01f, 0.02f, 0.03f, 4.f}));

    for (Slider* s : sliders) s->SetValue(7.f);  // left without Back
    next->Press();
    EXPECT_EQ(details->CarSelected, 1);
    EXPECT_EQ(SliderValues(), (std::array<float, 6>{-6.f, 0.f, 0.2f, 0.f, -0.04f, 0.f}));
    ExpectTurned(parts[1][FL], {0.f, -6.f, 0.f});
    // The second car's own stock is the base: its front right wheel goes from x 0.9 to 0.7.
    ExpectAt(parts[1][FR], stock[1][FR] - glm::vec3(0.2f, 0.f, 0.f));
    ExpectAt(parts[1][BodyPart], stock[1][BodyPart] - glm::vec3(0.f, 0.04f, 0.f));
    // The car left behind keeps its adjusted look while hidden.
    ExpectTurned(parts[0][FL], {0.f, 7.f, 0.f});

    previous->Press();
    EXPECT_EQ(SliderValues(), (std::array<float, 6>{1.f, 2.f, 0.01f, 0.02f, 0.03f, 4.f}));
    ExpectTurned(parts[0][FL], {0.f, 1.f, 0.f});
    // The 7s were never stored, so leaving the car must not have written them over the old values.
    EXPECT_EQ(Stored("Coupe"), (std::array<float, 6>{1.f, 2.f, 0.01f, 0.02f, 0.03f, 4.f}));
}

TEST_F(DetailsScreen, CatalogueCanHandOverInOneCall) {
    Store("Hatch", {3.f, 0.f, 0.f, 0.f, 0.f, 0.f});
    Boot();
    // Called directly, without a browse button: one call sets the index, loads the sliders and
    // adjusts the model.
    details->SetCarSelected(1);
    EXPECT_EQ(details->CarSelected, 1);
    EXPECT_FLOAT_EQ(sliders[0]->value(), 3.f);
    ExpectTurned(parts[1][FR], {0.f, -3.f, 0.f});
}

// The parameter says whether the suspension screen is added before the catalogue.
class DetailsStartOrder : public DetailsScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(DetailsStartOrder, StartShowsTheStoredCarWhicheverComponentStartsFirst) {
    details_before_catalogue = GetParam();
    // Selects the second car in the store before either component starts, so the screen must not
    // fall back to row 0.
    engine.store().WriteInt("CarSelected", 1);
    Store("Hatch", {4.f, 0.f, 0.f, 0.f, 0.1f, 0.f});
    Boot();
    EXPECT_EQ(details->CarSelected, 1);
    EXPECT_FLOAT_EQ(sliders[0]->value(), 4.f);
    ExpectTurned(parts[1][FL], {0.f, 4.f, 0.f});
    ExpectAt(parts[1][BodyPart], stock[1][BodyPart] + glm::vec3(0.f, 0.1f, 0.f));
}

// Bool gives false and true, so both component orders run.
INSTANTIATE_TEST_SUITE_P(BothOrders, DetailsStartOrder, ::testing::Bool());

TEST_F(DetailsScreen, BadValuesAndUnknownCarsAreRefusedWithoutHarm) {
    Boot();
    sliders[0]->SetValue(2.f);
    // Created before the refused calls so that their messages are captured.
    LogCapture log;
    // The setters are called directly so the non-finite values reach them without passing through
    // a slider.
    details->SetFrontCamber(std::numeric_limits<float>::quiet_NaN());
    details->SetFrontHeight(std::numeric_limits<float>::infinity());
    // A refused value leaves the previous one in place: camber stays at the 2 set above and height
    // at its initial 0, on the fields and on the model.
    EXPECT_FLOAT_EQ(details->FrontCamber, 2.f);
    EXPECT_FLOAT_EQ(details->FrontHeight, 0.f);
    ExpectTurned(parts[0][FL], {0.f, 2.f, 0.f});
    EXPECT_EQ(parts[0][BodyPart]->transform().localPosition(), stock[0][BodyPart]);
    EXPECT_TRUE(log.Contains("not a finite number"));

    // A car index without a row: nothing is applied, nothing stored, and a line says why.
    details->SetCarSelected(5);
    sliders[0]->SetValue(1.f);
    back->Press();
    EXPECT_TRUE(log.Contains("car 5 has no suspension row"));
    EXPECT_FLOAT_EQ(Stored("Coupe")[0], kNotStored);
    ExpectTurned(parts[0][FL], {0.f, 2.f, 0.f});
}

TEST_F(DetailsScreen, SlidersOutlivingTheScreenCallNothing) {
    Boot();
    // Removes only the screen component; the sliders stay in the scene. The frame that follows
    // lets the removal finish before a slider moves.
    engine.activeScene().Destroy(*details);
    engine.Frame(1.f / 60);
    sliders[0]->SetValue(3.f);
    // The wheel still has its stock rotation from the start; a listener left connected could have
    // turned it to 3 degrees or used a destroyed component.
    ExpectTurned(parts[0][FL], {0.f, 0.f, 0.f});
}

}  // namespace
}  // namespace ts
