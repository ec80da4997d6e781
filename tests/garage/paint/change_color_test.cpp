/*
 * Drives the garage paint screen through its buttons, sliders and text field, then checks that the
 * materials on the cars, the widgets and the saved store agree. Stored values and scene settings
 * are set up before Boot() because the screen loads the selected car then; later store writes show
 * up only when a car is loaded again. Edits go to the screen's fields and the shown car at once,
 * and the confirm button writes them to the store, except that a livery choice is stored as soon
 * as it is made. The pulse tests step the engine frame by frame and count its running sequences.
 */
#include "garage/change_color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/garage/paint/paint_garage.h"
#include "garage/paint_helpers.h"

namespace ts {
namespace {

using testing_paint::ExpectColor;
using testing_paint::PaintGarage;
using testing_paint::Picture;
using C = keys::Channel;
namespace fs = std::filesystem;

// Short ways to reach what the player would see on a car. The texture helpers return raw pointers,
// so tests compare which texture is shown, not what its pixels hold. The car argument indexes the
// cars list directly and must name a row in it.
struct Paint : PaintGarage {
    Material& Body(int car) { return *cars[car].body; }
    Material& GlassOf(int car) { return *cars[car].glass; }
    Material& Rim(int car) { return *cars[car].rim; }
    Material& Light(int car) { return *cars[car].light; }
    Color NeonShown(int car) { return Light(car).GetColor(props::kColor); }
    Texture* BodyPicture(int car) { return Body(car).GetTexture(props::kMainTex).get(); }
    Texture* DecalShown(int car) { return GlassOf(car).GetTexture(props::kDecalsLayer).get(); }
    Texture* PlateShown() { return plate_material->GetTexture(props::kMainTex).get(); }
    // Looks at the current state of the audio source: the click must be its clip and still
    // playing. It does not tell which press started the sound.
    bool ClickPlayed() { return audio->clip == button_clip && audio->isPlaying(); }
};

TEST_F(Paint, AFreshStoreShowsTheDefaultLookAndStoresNothing) {
    Boot();
    ExpectColor(Body(0).GetColor(props::kColor), colors::kBlack, "body");
    EXPECT_FLOAT_EQ(Body(0).GetFloat(props::kGlossiness), 0.95f);
    // The -1 fallback keeps a metallic value really set to 0 apart from one that was never set.
    EXPECT_FLOAT_EQ(Body(0).GetFloat(props::kMetallic, -1.f), 0.f);
    ExpectColor(GlassOf(0).GetColor(props::kColor), colors::kBlack, "glass: black tint, fully opaque");
    ExpectColor(Rim(0).GetColor(props::kColor), colors::kWhite, "rims");
    ExpectColor(NeonShown(0), colors::kBlack, "neon");
    EXPECT_EQ(BodyPicture(0), liveries[0].get());
    EXPECT_EQ(PlateShown(), plates[0].get());
    EXPECT_EQ(DecalShown(0), complete_alpha.get()) << "a loaded car without a decal shows the empty one";
    EXPECT_EQ(cars[0].plate_label->text, "ZNK");
    EXPECT_EQ(plate_field->text(), "ZNK");
    EXPECT_FLOAT_EQ(gloss->value(), 0.95f);
    EXPECT_FLOAT_EQ(wheel_g->value(), 1.f);
    EXPECT_FALSE(paint->IsPulseAnimation);
    // No look value here is negative, so reading back -1 means the key is absent.
    EXPECT_EQ(store().ReadFloat(keys::Gloss(0), -1.f), -1.f) << "showing a car stores nothing";
    EXPECT_EQ(store().ReadInt(keys::Livery(0), -1), -1);
}

// The sliders of one colour get different values, so a swapped channel fails here, both in the
// preview and in the stored rows.
TEST_F(Paint, SlidersPreviewAtOnceAndOnlyConfirmStoresEveryValue) {
    Boot();
    red->SetValue(0.25f);
    green->SetValue(0.5f);
    blue->SetValue(0.75f);
    gloss->SetValue(0.1f);
    metal->SetValue(0.6f);
    glass_r->SetValue(0.2f);
    glass_g->SetValue(0.3f);
    glass_b->SetValue(0.4f);
    paint->SetGlassA(0.5f);  // opacity has no slider
    wheel_r->SetValue(0.9f);
    wheel_g->SetValue(0.8f);
    wheel_b->SetValue(0.7f);
    neon_r->SetValue(1.f);
    neon_g->SetValue(0.f);
    neon_b->SetValue(0.5f);
    // The s values are set as plain fields and no preview is checked for them; they turn up below
    // under the smoke keys.
    paint->sR = 0.11f;
    paint->sG = 0.22f;
    paint->sB = 0.33f;
    // Both lists start at index 0, so one press makes each index 1, the number expected in the
    // store after confirm.
    plate_next->Press();
    decal_next->Press();
    plate_field->SetText("TS 42");

    ExpectColor(Body(0).GetColor(props::kColor), {0.25f, 0.5f, 0.75f, 1.f}, "body preview");
    EXPECT_FLOAT_EQ(Body(0).GetFloat(props::kGlossiness), 0.1f);
    EXPECT_FLOAT_EQ(Body(0).GetFloat(props::kMetallic), 0.6f);
    ExpectColor(GlassOf(0).GetColor(props::kColor), {0.2f, 0.3f, 0.4f, 0.5f}, "glass preview");
    ExpectColor(Rim(0).GetColor(props::kColor), {0.9f, 0.8f, 0.7f, 1.f}, "rim preview");
    ExpectColor(NeonShown(0), {1.f, 0.f, 0.5f, 1.f}, "neon preview");
    EXPECT_EQ(cars[0].plate_label->text, "TS 42");
    EXPECT_EQ(store().ReadFloat(keys::BodyColor(0, C::R), -1.f), -1.f) << "previews store nothing";
    EXPECT_EQ(store().ReadString(keys::PlateText(0), "none"), "none");

    confirm->Press();
    EXPECT_TRUE(ClickPlayed());
    // The keys are spelled out instead of built with the keys helpers, so a change to the key
    // format fails here; existing saves depend on that format. PulseSpeed was not touched and is
    // stored as its default 0.
    const std::vector<std::pair<std::string, float>> floats = {
        {"0RedMat", 0.25f},  {"0GreenMat", 0.5f}, {"0BlueMat", 0.75f}, {"0GlossMat", 0.1f},
        {"0MetalMat", 0.6f}, {"0GlassR", 0.2f},   {"0GlassG", 0.3f},   {"0GlassB", 0.4f},
        {"0GlassA", 0.5f},   {"0wheel1R", 0.9f},  {"0wheel1G", 0.8f},  {"0wheel1B", 0.7f},
        {"0neonR", 1.f},     {"0neonG", 0.f},     {"0neonB", 0.5f},    {"0PulseSpeed", 0.f},
        {"0smokeR", 0.11f},  {"0smokeG", 0.22f},  {"0smokeB", 0.33f}};
    // With a fallback of 0, a missing neonG or PulseSpeed row would pass for a stored 0, so -1 is
    // used.
    for (const auto& [key, value] : floats) EXPECT_FLOAT_EQ(store().ReadFloat(key, -1.f), value) << key;
    // The livery was never chosen, yet confirm writes the index in use, 0.
    EXPECT_EQ(store().ReadInt("0Livery", -1), 0);
    EXPECT_EQ(store().ReadInt("Plate0", -1), 1);
    EXPECT_EQ(store().ReadInt("WindShield_Decal0", -1), 1);
    EXPECT_EQ(store().ReadString("Plate_Text0"), "TS 42");
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), -1) << "painting is free";
}

TEST_F(Paint, ACarChangeDropsTheUnconfirmedPreviewButKeepsAChosenLivery) {
    // Only green and the glass opacity are stored for car 1. The other channels must come from the
    // defaults, which is why the body is expected as 0, 0.4, 0 with alpha 1.
    store().WriteFloat(keys::BodyColor(1, C::G), 0.4f);
    store().WriteFloat(keys::Glass(1, C::A), 0.3f);
    store().WriteString(keys::PlateText(1), "HATCH");
    Boot();
    // Two edits with different fates: the red stays a preview, while the livery press reaches the
    // store without confirm.
    red->SetValue(0.8f);
    livery_buttons[2]->Press();
    EXPECT_EQ(store().ReadInt(keys::Livery(0)), 2) << "a livery choice is stored at once";
    EXPECT_EQ(BodyPicture(0), liveries[2].get());

    next_car->Press();
    EXPECT_EQ(paint->CarSelected, 1);
    ExpectColor(Body(1).GetColor(props::kColor), {0.f, 0.4f, 0.f, 1.f}, "car 1's stored paint");
    EXPECT_FLOAT_EQ(GlassOf(1).GetColor(props::kColor).a, 0.3f);
    EXPECT_FLOAT_EQ(red->value(), 0.f);
    EXPECT_FLOAT_EQ(green->value(), 0.4f);
    EXPECT_EQ(cars[1].plate_label->text, "HATCH");
    EXPECT_EQ(plate_field->text(), "HATCH");
    // Switching cars does not reset the material of the car being left; it is repainted only when
    // that car is loaded again.
    EXPECT_FLOAT_EQ(Body(0).GetColor(props::kColor).r, 0.8f) << "the hidden car keeps its last preview";

    // Coming back loads car 0 from the store. Red was never written, so it falls to the default 0,
    // while livery 2 was written and returns.
    previous_car->Press();
    EXPECT_FLOAT_EQ(Body(0).GetColor(props::kColor).r, 0.f) << "the unconfirmed red is gone";
    EXPECT_EQ(paint->SelectedLivery, 2);
    EXPECT_EQ(BodyPicture(0), liveries[2].get());
}

TEST_F(Paint, ConfirmingAnUntouchedCarStoresItsLoadedValuesIncludingItsOwnPlateText) {
    store().WriteFloat(keys::BodyColor(1, C::B), 0.6f);
    store().WriteInt(keys::Plate(1), 2);
    store().WriteString(keys::PlateText(1), "ABC");
    Boot();
    plate_field->SetText("XYZ");  // typed for car 0, never confirmed
    next_car->Press();
    confirm->Press();
    // The field still held XYZ when the car changed. Loading car 1 has to replace the draft before
    // confirm, or this row would read XYZ.
    EXPECT_EQ(store().ReadString(keys::PlateText(1)), "ABC") << "car 1's plate must not take car 0's draft";
    EXPECT_FLOAT_EQ(store().ReadFloat(keys::BodyColor(1, C::B)), 0.6f);
    EXPECT_EQ(store().ReadInt(keys::Plate(1)), 2);
    EXPECT_FLOAT_EQ(store().ReadFloat(keys::Gloss(1)), 0.95f)
        << "an unstored value is confirmed as its default";
    // Opacity and rim red default to 1, not 0, so confirming a car with no such rows must not make
    // its glass clear or its rims black.
    EXPECT_FLOAT_EQ(store().ReadFloat(keys::Glass(1, C::A)), 1.f);
    EXPECT_FLOAT_EQ(store().ReadFloat(keys::RimColor(1, C::R)), 1.f);
    EXPECT_EQ(store().ReadString(keys::PlateText(0), "none"), "none");
}

TEST_F(Paint, PlatesAndDecalsWrapAtBothEnds) {
    Boot();
    // The list has three plates: stepping back from 0 gives 2, and stepping forward from 2 gives
    // 0. The decals below behave the same way.
    plate_previous->Press();
    EXPECT_EQ(paint->PlateIndex, 2);
    EXPECT_EQ(PlateShown(), plates[2].get());
    plate_next->Press();
    EXPECT_EQ(paint->PlateIndex, 0);
    EXPECT_EQ(PlateShown(), plates[0].get());

    decal_previous->Press();
    EXPECT_EQ(paint->DecalsIndex, 2);
    EXPECT_EQ(DecalShown(0), decals[2].get());
    decal_next->Press();
    EXPECT_EQ(paint->DecalsIndex, 0);
    EXPECT_EQ(DecalShown(0), decals[0].get()) << "the arrows show decal picture 0, not the empty decal";
}

TEST_F(Paint, TheStoredDecalZeroShowsNoDecalAndOtherNumbersTheirPicture) {
    store().WriteInt(keys::WindShieldDecal(1), 2);
    Boot();
    next_car->Press();
    EXPECT_EQ(DecalShown(1), decals[2].get());
    // Writing to the store alone changes nothing on screen. Leaving the car and returning makes
    // the screen read the new 0.
    store().WriteInt(keys::WindShieldDecal(1), 0);
    previous_car->Press();
    next_car->Press();
    EXPECT_EQ(DecalShown(1), complete_alpha.get());
}

TEST_F(Paint, NextSectionAlternatesBodyAndDetails) {
    Boot();
    next_section->Press();
    // Section is 1 for the body and 2 for the details. The caption and the two section objects
    // must change along with it, with just one of the objects active.
    EXPECT_EQ(paint->Section, 2);
    EXPECT_EQ(section_text->text, "Details");
    EXPECT_FALSE(body_section->activeSelf());
    EXPECT_TRUE(details_section->activeSelf());
    EXPECT_TRUE(ClickPlayed());
    next_section->Press();
    EXPECT_EQ(paint->Section, 1);
    EXPECT_EQ(section_text->text, "Body");
    EXPECT_TRUE(body_section->activeSelf());
    EXPECT_FALSE(details_section->activeSelf());
}

TEST_F(Paint, StartShowsTheStoredCarEvenWhenThePaintScreenStartsBeforeTheCatalogue) {
    // Must be set before Boot(), which starts the objects.
    paint_before_catalogue = true;
    store().WriteInt(keys::kCarSelected, 1);
    store().WriteFloat(keys::NeonColor(1, C::R), 0.7f);
    Boot();
    EXPECT_EQ(paint->CarSelected, 1);
    ExpectColor(NeonShown(1), {0.7f, 0.f, 0.f, 1.f}, "car 1's neon");
    EXPECT_FLOAT_EQ(neon_r->value(), 0.7f);
}

TEST_F(Paint, AStoredValueOutsideASlidersRangeSurvivesBeingShownOnIt) {
    store().WriteFloat(keys::PulseSpeed(0), 8.f);  // the pulse slider stops at 5
    Boot();
    // The slider clamps 8 to 5 for display only. If that clamped value were fed back into the
    // setting, confirm would store 5 and the saved 8 would be lost.
    EXPECT_FLOAT_EQ(pulse->value(), 5.f);
    confirm->Press();
    EXPECT_FLOAT_EQ(store().ReadFloat(keys::PulseSpeed(0)), 8.f);
}

TEST_F(Paint, PaintStartTakesTheSourceOnItsObjectAndPlaysTheSpray) {
    // Clears the source while the scene is being set up, so the one found after PaintStart()
    // cannot have been assigned by the fixture.
    configure = [this](Scene&) { paint->AuSource = nullptr; };
    Boot();
    paint->PaintStart();
    EXPECT_EQ(paint->AuSource.get(), audio);
    EXPECT_EQ(audio->clip, spray_clip);
    EXPECT_TRUE(audio->isPlaying());
}

TEST_F(Paint, PaintParticlesPlayInThePaintColourOnlyWhileThePanelIsShown) {
    Boot();
    ASSERT_EQ(paint->PaintParticles.get(), particles) << "taken from the screen's own object";
    red->SetValue(0.5f);
    // The two conditions are tried one at a time: first the panel is hidden, then the panel is
    // shown with the option off. Particles play only once both allow it.
    paint_panel->SetActive(false);
    paint->PlayPaintParticles();
    EXPECT_FALSE(particles->isPlaying());
    paint->UsePaintParticles = false;
    paint_panel->SetActive(true);
    paint->PlayPaintParticles();
    EXPECT_FALSE(particles->isPlaying());
    paint->UsePaintParticles = true;
    paint->PlayPaintParticles();
    EXPECT_TRUE(particles->isPlaying());
    ExpectColor(particles->startColor, {0.5f, 0.f, 0.f, 1.f}, "start colour");
}

// Liveries ---------------------------------------------------------------------------------------

TEST_F(Paint, StoredLiveryValuesPickAPaintedSlotOnlyFrom99To104) {
    // A painted slot is stored as 99 plus its number, so slot 0 is value 99 and slot 5 is value
    // 104.
    WriteLivery(1, 0, colors::kGreen);
    WriteLivery(1, 5, colors::kBlue);
    Boot();
    next_car->Press();
    struct Case {
        int value;
        Texture* predefined;  // null: the painted file of the slot
        Color painted;
    };
    // 99 and 104 are the ends of the painted range, and 98 and 105 lie just outside it. Those two
    // also lie past the three predefined liveries, so they fall back to livery 0.
    const std::vector<Case> cases = {
        {1, liveries[1].get(), {}},   {99, nullptr, colors::kGreen}, {104, nullptr, colors::kBlue},
        {98, liveries[0].get(), {}},  // a predefined number past the list shows livery 0
        {105, liveries[0].get(), {}},
    };
    for (const Case& c : cases) {
        store().WriteInt(keys::Livery(1), c.value);
        // Car 1 is already shown; selecting it again still reloads it, which is how each new
        // stored value takes effect.
        cat->SetCarFromList(1);
        EXPECT_EQ(paint->SelectedLivery, c.value) << "the stored number is kept as it is";
        Texture* shown = BodyPicture(1);
        // Stops the test here on null, because the painted branch reads through the pointer.
        ASSERT_NE(shown, nullptr) << c.value;
        if (c.predefined) {
            EXPECT_EQ(shown, c.predefined) << c.value;
        } else {
            // The picture is 4 by 3, so swapped width and height would be noticed.
            EXPECT_EQ(shown->width(), 4) << c.value << ": the decoded picture keeps its own size";
            EXPECT_EQ(shown->height(), 3) << c.value;
            EXPECT_EQ(shown->GetPixel32(0, 0), ToRgba8(c.painted)) << c.value;
        }
    }
    // The last case left 105 selected. The body shows livery 0, but confirm has to write the
    // selected number, not the fallback.
    confirm->Press();
    EXPECT_EQ(store().ReadInt(keys::Livery(1)), 105) << "confirm keeps an unknown livery number";
}

TEST_F(Paint, APaintedLiveryThatCannotBeShownLeavesTheBodyPictureAndTheRestLoads) {
    // A marker picture: if the body still holds this very texture after a load, the failed livery
    // did not replace it.
    const auto keep = Picture("BeforeLoad", colors::kGrey);
    store().WriteInt(keys::Livery(1), 101);  // slot 2
    store().WriteFloat(keys::BodyColor(1, C::R), 0.3f);
    store().WriteInt(keys::WindShieldDecal(1), 1);
    Boot();
    auto load_car_1 = [&](const char* when) {
        SCOPED_TRACE(when);
        // The marker goes on first, then a switch to car 0 and back forces a full load of car 1.
        // The checks on paint and decal show that a failed livery does not cut the rest of the
        // load short.
        Body(1).SetTexture(props::kMainTex, keep);
        cat->SetCarFromList(0);
        cat->SetCarFromList(1);
        EXPECT_EQ(BodyPicture(1), keep.get());
        EXPECT_FLOAT_EQ(Body(1).GetColor(props::kColor).r, 0.3f);
        EXPECT_EQ(DecalShown(1), decals[1].get());
        EXPECT_EQ(paint->SelectedLivery, 101);
    };
    ASSERT_FALSE(fs::exists(livery_dir));
    load_car_1("no livery folder");
    // A missing folder or file is treated as an ordinary case and raises no notice; only a file
    // that exists but cannot be decoded does.
    EXPECT_TRUE(engine.notices().empty());

    fs::create_directories(livery_dir);
    load_car_1("folder without the file");
    EXPECT_TRUE(engine.notices().empty());

    // The file name is the car number followed by the slot: car 1, slot 2. The temporary stream
    // closes at the end of this statement, so the text is on disk before the load.
    std::ofstream(livery_dir / "Livery_12.png") << "not a png at all";
    load_car_1("corrupt file");
    ASSERT_EQ(engine.notices().size(), 1u) << "the player is told why the painted livery is missing";
    EXPECT_NE(engine.notices()[0].text.find("Livery_12.png"), std::string::npos) << engine.notices()[0].text;
    load_car_1("corrupt file again");
    EXPECT_EQ(engine.notices().size(), 1u) << "told once, not on every car change";
    EXPECT_TRUE(fs::exists(livery_dir / "Livery_12.png")) << "the file is left for the player";
    EXPECT_EQ(store().ReadInt(keys::Livery(1)), 101);
}

// A run without a save folder touches no livery files at all, least of all the working directory's.
TEST_F(Paint, WithoutASetUpFolderNoLiveryIsReadFromTheWorkingDirectory) {
    // Remembers the working directory on construction and restores it on destruction, also when
    // the test body returns early. The directory belongs to the whole process, so a leftover
    // change would reach later tests.
    struct WorkingDirectory {
        fs::path before = fs::current_path();
        ~WorkingDirectory() { fs::current_path(before); }
    } restore;
    fs::current_path(livery_dir.parent_path());
    configure = [this](Scene&) { paint->LiveryFolder.clear(); };
    // Puts a valid picture exactly where a relative Livery path would find it. Slot 3 matches the
    // stored value 102, so a wrong lookup would really show it.
    WriteLivery(1, 3, colors::kRed);  // livery_dir is <working directory>/Livery
    store().WriteInt(keys::Livery(1), 102);
    Boot();
    next_car->Press();
    // Null is tested first because the name is read through the pointer. Either no picture or a
    // different one is acceptable.
    EXPECT_TRUE(BodyPicture(1) == nullptr || BodyPicture(1)->name != "Livery_13.png");
    // An empty base must give an empty result, not the relative path Livery. Before the double
    // colon, paint names the namespace, not the fixture's member.
    EXPECT_TRUE(paint::LiveryFolder({}).empty());
    EXPECT_TRUE(engine.notices().empty());
}

TEST_F(Paint, ALiveryButtonPastTheListChangesNothing) {
    Boot();
    livery_buttons[1]->Press();
    // Three liveries exist, so index 3 is the first one past the end. Button 1 was pressed before
    // it so that an unwanted reset to 0 would show.
    livery_buttons[3]->Press();
    EXPECT_EQ(paint->SelectedLivery, 1);
    EXPECT_EQ(BodyPicture(0), liveries[1].get());
    EXPECT_EQ(store().ReadInt(keys::Livery(0)), 1);
}

TEST_F(Paint, IndicesOutsideTheListsAreKeptButNeverUsed) {
    // Index 9 is past both lists. Plates then show entry 0 and decals show the empty one, while
    // the stored numbers stay as they were.
    store().WriteInt(keys::Plate(1), 9);
    store().WriteInt(keys::WindShieldDecal(1), 9);
    store().WriteFloat(keys::BodyColor(2, C::R), 0.5f);
    Boot();
    next_car->Press();
    EXPECT_EQ(PlateShown(), plates[0].get());
    EXPECT_EQ(DecalShown(1), complete_alpha.get());
    confirm->Press();
    EXPECT_EQ(store().ReadInt(keys::Plate(1)), 9) << "a save from a longer list is not thrown away";
    EXPECT_EQ(store().ReadInt(keys::WindShieldDecal(1)), 9);
    plate_next->Press();
    // One step from the kept 9 gives 1, the same as one step from plate 0, which was on show.
    EXPECT_EQ(paint->PlateIndex, 1) << "the arrows bring it back into the list";

    next_car->Press();  // car 2 has no paint rows
    EXPECT_EQ(paint->CarSelected, 2);
    // With no materials to inspect, the checks on car 2 go through the field and the store.
    // Loading, editing and confirming must still work without them.
    EXPECT_FLOAT_EQ(paint->R, 0.5f);
    red->SetValue(0.9f);
    plate_field->SetText("VAN");
    confirm->Press();
    EXPECT_FLOAT_EQ(store().ReadFloat(keys::BodyColor(2, C::R)), 0.9f);
    EXPECT_EQ(store().ReadString(keys::PlateText(2)), "VAN");
}

// Neon pulse -------------------------------------------------------------------------------------

TEST_F(Paint, APulseFadesTheNeonOutAndBackInAtItsSpeed) {
    store().WriteFloat(keys::NeonColor(0, C::R), 1.f);
    store().WriteFloat(keys::NeonColor(0, C::B), 0.5f);
    Boot();
    pulse->SetValue(1.f);
    EXPECT_TRUE(paint->IsPulseAnimation);
    // Entry 0 is taken before any frame, so entry n is the colour after n frames.
    std::vector<float> red_seen = {NeonShown(0).r};
    // 150 frames are 2.5 seconds, enough for one full fade of two seconds and the start of the
    // next.
    for (int i = 0; i < 150; ++i) {
        engine.Frame(1.f / 60);
        red_seen.push_back(NeonShown(0).r);
        const Color c = NeonShown(0);
        ASSERT_FLOAT_EQ(c.b, c.r * 0.5f) << "the pulse scales the whole colour";
        ASSERT_FLOAT_EQ(c.a, 1.f);
    }
    // One second down, one second up, one step per frame.
    const size_t darkest = std::min_element(red_seen.begin(), red_seen.end()) - red_seen.begin();
    // The pulse takes its first step as it starts, so entry n is about 1 - (n + 1)/60, which
    // reaches 0 at entry 59. Rounding in the summed steps can move the lowest point by a frame.
    EXPECT_NEAR(static_cast<float>(darkest), 59.f, 1.5f);
    EXPECT_LE(red_seen[darkest], 0.f + 1e-5f);
    // The turn comes after a step has reached or passed 0, so the colour may dip below 0 by up to
    // 1/60.
    EXPECT_GE(red_seen[darkest], -1.f / 60 - 1e-5f) << "an overshoot of at most one step";
    EXPECT_NEAR(red_seen[30], 0.5f, 0.03f);
    EXPECT_NEAR(red_seen[90], 0.5f, 0.03f);
    EXPECT_GT(*std::max_element(red_seen.begin() + 100, red_seen.end()), 0.95f) << "and round again";

    pulse->SetValue(0.f);
    EXPECT_FALSE(paint->IsPulseAnimation);
    // The running pulse notices the zero speed only when it next runs, so it needs frames to end
    // and put the full colour back.
    Frames(3);
    ExpectColor(NeonShown(0), {1.f, 0.f, 0.5f, 1.f}, "steady at full colour");
    EXPECT_EQ(engine.scheduler().activeCount(), 0u) << "the pulse ended by itself";
}

TEST_F(Paint, AtMostOnePulseRunsHoweverTheSpeedIsToggled) {
    store().WriteFloat(keys::NeonColor(0, C::G), 1.f);
    Boot();
    pulse->SetValue(1.f);
    Frames(10);
    pulse->SetValue(0.f);
    pulse->SetValue(2.f);  // back up before the old pulse saw the 0
    EXPECT_TRUE(paint->IsPulseAnimation);
    Frames(2);
    EXPECT_EQ(engine.scheduler().activeCount(), 1u);
    // The new pulse alone: it started at full and falls 2/60 per frame.
    EXPECT_NEAR(NeonShown(0).g, 1.f - 3 * 2.f / 60, 1e-4f);

    root->SetActive(false);  // ends every sequence of the garage object
    root->SetActive(true);
    EXPECT_TRUE(paint->IsPulseAnimation);
    Frames(2);
    EXPECT_EQ(engine.scheduler().activeCount(), 1u) << "the pulse comes back with the object";
    EXPECT_LT(NeonShown(0).g, 1.f);

    // The slider's handler is bypassed, so only the pulse itself can clear the flag when it reads
    // the 0.
    paint->NeonPulseSpeed = 0.f;  // written straight into the field, not through the slider
    Frames(3);
    EXPECT_FALSE(paint->IsPulseAnimation) << "a pulse that ended by itself says so";
    // A pulse that ended by itself must not stop the slider from starting a new one.
    pulse->SetValue(1.f);
    Frames(2);
    EXPECT_EQ(engine.scheduler().activeCount(), 1u);
}

TEST_F(Paint, ThePulseMovesToTheNewlyShownCar) {
    store().WriteFloat(keys::NeonColor(0, C::R), 1.f);
    store().WriteFloat(keys::PulseSpeed(1), 2.f);
    store().WriteFloat(keys::NeonColor(1, C::B), 1.f);
    Boot();
    pulse->SetValue(1.f);
    Frames(10);
    next_car->Press();
    // Taken after the switch and before the next frame, so any later change would come from a
    // pulse still writing to car 0.
    const float left_on_car_0 = NeonShown(0).r;
    Frames(10);
    EXPECT_EQ(engine.scheduler().activeCount(), 1u) << "the running pulse carries on";
    EXPECT_FLOAT_EQ(NeonShown(0).r, left_on_car_0) << "car 0 is no longer touched";
    const float before = NeonShown(1).b;
    EXPECT_LT(before, 1.f);
    engine.Frame(1.f / 60);
    // The fade so far is 11/60 at speed 1 plus about 20/60 at speed 2, well short of the bottom.
    // The colour is therefore still falling, and one frame lowers it by 2/60.
    EXPECT_NEAR(before - NeonShown(1).b, 2.f / 60, 1e-4f) << "at car 1's own speed";
    EXPECT_FLOAT_EQ(pulse->value(), 2.f);
}

}  // namespace
}  // namespace ts
