/*
 * Runs the Options component against the engine's store, its text labels and the render system's
 * quality level, and checks that they agree. Options takes up stored values as the scene starts,
 * so a test that needs a particular setting writes it to the store before booting. Changes made
 * through the component afterwards are read back from the store.
 */
#include "settings/options.h"

#include <gtest/gtest.h>

#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/render_system.h"
#include "platform/ui/text.h"

namespace ts {
namespace {

// The labels and the component belong to the scene, so these pointers stay null until Boot has
// run.
struct OptionsPanel : ::testing::Test {
    Engine engine{EngineConfig{3}};
    Options* options = nullptr;
    Text* quality = nullptr;
    Text* bloom = nullptr;

    // Called by each test that needs it rather than from SetUp, which leaves room to write to the
    // store first. The frame after booting lets the component start before anything is checked.
    void Boot() {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      options = &s.CreateObject("Options").AddComponent<Options>();
                                      quality = &s.CreateObject("Q").AddComponent<Text>();
                                      bloom = &s.CreateObject("B").AddComponent<Text>();
                                      options->QualityOutput = quality;
                                      options->BloomOutput = bloom;
                                  }});
        engine.Boot("Test");
        engine.Frame(0.02f);
    }
    int EngineLevel() { return engine.System<RenderSystem>().quality().GetQualityLevel(); }
};

TEST_F(OptionsPanel, FreshStoreShowsTheDefaults) {
    Boot();
    EXPECT_EQ(options->QualitySelected, 0);
    EXPECT_EQ(quality->text, "Fastest");
    EXPECT_EQ(EngineLevel(), 0);
    // An absent "Bloom" reads 0, which turns the flag off.
    EXPECT_FALSE(options->Bloom);
    // The stored name is a single space; the "?" fallback would show up if the key had not been
    // written.
    EXPECT_EQ(engine.store().ReadString(keys::kPlayerName, "?"), " ");
    EXPECT_FLOAT_EQ(options->DPIfactor, 1.f);
}

TEST_F(OptionsPanel, QualityWrapsBothWays) {
    struct Case {
        int from;
        bool next;
        int to;
        const char* name;
    };
    // Levels run from 0 to 4: next from 4 wraps to 0, previous from 0 wraps to 4, and 2 to 3 is a
    // plain step.
    for (Case c :
         {Case{4, true, 0, "Fastest"}, Case{0, false, 4, "Fantastic"}, Case{2, true, 3, "Beautiful"}}) {
        // Each case gets its own engine, so the level stored by one case cannot reach the next.
        // The fixture's engine is not booted here.
        Engine fresh{EngineConfig{1}};
        fresh.store().WriteInt(keys::kQuality, c.from);
        Options* o = nullptr;
        Text* label = nullptr;
        fresh.scenes().Register({"T", [&](Scene& s) {
                                     o = &s.CreateObject("O").AddComponent<Options>();
                                     label = &s.CreateObject("L").AddComponent<Text>();
                                     o->QualityOutput = label;
                                 }});
        fresh.Boot("T");
        fresh.Frame(0.02f);
        c.next ? o->NextQuality() : o->PreviousQuality();
        EXPECT_EQ(o->QualitySelected, c.to) << c.from;
        // The fallback of -1 is no valid level, so a missing key cannot pass for a stored one.
        EXPECT_EQ(fresh.store().ReadInt(keys::kQuality, -1), c.to);
        EXPECT_EQ(label->text, c.name);
        EXPECT_EQ(fresh.System<RenderSystem>().quality().GetQualityLevel(), c.to);
    }
}

TEST_F(OptionsPanel, StoredQualityOutsideTheLevelsChangesNothing) {
    engine.store().WriteInt(keys::kQuality, 9);
    // Read before booting, so the comparison shows that the stored 9, beyond the top level 4, was
    // not applied. The label stays empty too.
    const int before = EngineLevel();
    Boot();
    EXPECT_EQ(EngineLevel(), before);
    EXPECT_EQ(quality->text, "");
}

TEST_F(OptionsPanel, BloomFlagReadsOnlyZeroAndOne) {
    // 2 is neither off nor on, so the flag stays true, whereas a stored 0 would clear it. The
    // first toggle then writes 0 and the second 1.
    engine.store().WriteInt(keys::kBloom, 2);
    Boot();
    EXPECT_TRUE(options->Bloom);
    EXPECT_EQ(bloom->text, "True");
    options->ChangeBloom();
    EXPECT_EQ(engine.store().ReadInt(keys::kBloom, -1), 0);
    EXPECT_EQ(bloom->text, "False");
    options->ChangeBloom();
    EXPECT_EQ(engine.store().ReadInt(keys::kBloom, -1), 1);
}

TEST_F(OptionsPanel, NameAndScaleAreKept) {
    Boot();
    EXPECT_EQ(engine.store().ReadString(keys::kPlayerName, "?"), " ");
    options->SetDPIFactor(1.5f);
    EXPECT_FLOAT_EQ(engine.store().ReadFloat(keys::kDpiFactor, 0.f), 1.5f);
}

}  // namespace
}  // namespace ts
