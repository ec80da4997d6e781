/*
 * Checks the automation scripts from text to effect, and the program's command line. The parser
 * tests turn script text into a flat list of steps, or into errors that carry the line they came
 * from. The runner tests take a parsed script, run its set-up steps, boot a small menu scene and
 * then alternate one tick of the script with one engine frame. They judge the result by the
 * runner's state and failure text, the button's click count, the store and the frame counter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/automation/script.h"
#include "app/automation/script_runner.h"
#include "app/command_line.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace ts::automation {
namespace {

TEST(ScriptParser, EveryStepKindParsesAndBadLinesNameTheirLine) {
    Script s = ParseScript(
        "# set-up\n"
        "store Money = 1000\n"
        "store Rate = 1.5\n"
        "store Plate_Text3 = \"A \\\"B\\\" C\"\n"
        "\n"
        "wait 30   # frames\n"
        "wait 1.5s\n"
        "key down Left\n"
        "key press Return\n"
        "click 10 20\n"
        "drag 1 2 3 4\n"
        "press Canvas/BuyButton\n"
        "slide RedSlider 0.5\n"
        "toggle ShaftToggle on\n"
        "choose QualityDrop 2\n"
        "type PlateInput ZNK 42\n"
        "expect store Money == 45000\n"
        "expect text MoneyText == \"45000 $\"\n"
        "expect active NotMoneyPanel\n"
        "expect scene Garage\n"
        "expect fill LoadingBar >= 0.5\n"
        "place tag:Player at Checkpoint2 back 4 speed 10\n"
        "expect dump tag:Player has \"maxMotorTorque=2120\"\n"
        "pointer at 640 360.5\n"
        "pad leftstickleft 0.25\n");
    ASSERT_TRUE(s.ok()) << s.errors[0].line << ": " << s.errors[0].message;
    // The comment line and the blank line make no steps, so 25 lines give 23. The indices below
    // count steps, while a step's line number counts every line of the text.
    ASSERT_EQ(s.steps.size(), 23u);
    // Axis names are matched without regard to case and kept in their standard spelling.
    EXPECT_EQ(std::get<PadStep>(s.steps[22].action).axis, "LeftStickLeft");
    EXPECT_FLOAT_EQ(std::get<PadStep>(s.steps[22].action).value, 0.25f);
    EXPECT_FLOAT_EQ(std::get<PointerAt>(s.steps[21].action).y, 360.5f);
    EXPECT_EQ(std::get<ExpectDump>(s.steps[20].action).text, "maxMotorTorque=2120");
    const auto& place = std::get<PlaceObject>(s.steps[19].action);
    EXPECT_EQ(place.target, "tag:Player");
    EXPECT_EQ(place.at, "Checkpoint2");
    EXPECT_FLOAT_EQ(place.back, 4.f);
    EXPECT_FLOAT_EQ(place.speed, 10.f);
    // The way a value is written decides its type: quotes make a string, with \" read as a plain
    // quote, and a decimal point makes a float.
    EXPECT_EQ(std::get<SetStore>(s.steps[2].action).value, Value{std::string("A \"B\" C")});
    EXPECT_EQ(std::get<SetStore>(s.steps[1].action).value, Value{1.5f});
    EXPECT_EQ(std::get<WaitFrames>(s.steps[3].action).frames, 30);
    EXPECT_EQ(s.steps[3].line, 6);
    // Unquoted text keeps the space between its words.
    EXPECT_EQ(std::get<TypeWidget>(s.steps[13].action).text, "ZNK 42");
    EXPECT_EQ(std::get<ExpectText>(s.steps[15].action).text, "45000 $");

    struct Bad {
        const char* line;
        const char* message_part;
    };
    for (Bad bad :
         {Bad{"jump 3", "unknown step 'jump'"}, Bad{"wait soon", "not a number of frames"},
          Bad{"key press Hyperspace", "unknown key"}, Bad{"store Money 5", "expected: store KEY = VALUE"},
          Bad{"store Money = 5x", "is not an integer"}, Bad{"expect text A > \"b\"", "== or != only"},
          Bad{"toggle T maybe", "on or off"}, Bad{"type Field \"open", "unterminated"},
          Bad{"expect store Money ~ 3", "is not one of"}, Bad{"echo", "expected: echo TEXT"},
          Bad{"place Car Gate", "expected: place OBJECT at TARGET"},
          Bad{"place Car at Gate up 3", "not 'up'"}, Bad{"place Car at Gate back", "needs a number"},
          Bad{"pointer 3 4", "expected: pointer at X Y"}, Bad{"pointer to 3 4", "expected: pointer at X Y"},
          Bad{"pointer at left 4", "is not a number"}, Bad{"pad JoystickA 1", "buttons are keys"},
          Bad{"pad Wheel 1", "not a gamepad stick"}, Bad{"pad RightTrigger 1.5", "from 0 to 1"},
          Bad{"pad RightTrigger", "expected: pad AXIS VALUE"}}) {
        Script b = ParseScript(std::string("wait 1\n") + bad.line);
        ASSERT_EQ(b.errors.size(), 1u) << bad.line;
        EXPECT_EQ(b.errors[0].line, 2);
        EXPECT_NE(b.errors[0].message.find(bad.message_part), std::string::npos) << b.errors[0].message;
    }
}

TEST(ScriptParser, RepeatBlocksUnrollAndTheirMistakesAreNamed) {
    Script s = ParseScript("wait 1\nrepeat 3\n  key press Return\n  repeat 2\n    wait 2\n  end\nend\necho done\n");
    ASSERT_TRUE(s.ok()) << s.errors[0].message;
    // Blocks are unrolled while parsing. One outer pass holds a key press and two waits, so three
    // passes make 9 steps, plus the first wait and the final echo: 11.
    ASSERT_EQ(s.steps.size(), 1u + 3u * 3u + 1u);
    EXPECT_EQ(s.steps[4].line, 3);  // a copy keeps the line it was written on
    // Index 9 is the last wait of the third pass, since the passes take up indices 1 to 3, 4 to 6
    // and 7 to 9.
    EXPECT_EQ(std::get<WaitFrames>(s.steps[9].action).frames, 2);
    EXPECT_TRUE(std::holds_alternative<EchoStep>(s.steps.back().action));

    struct Bad {
        const char* text;
        int line;
        const char* message_part;
    };
    // An unclosed block is reported at its 'repeat', not at the end of the text. A refused count
    // still pairs with its 'end', so no second error follows. The nested case would unroll to
    // 100,000,000 steps and is refused at the outer 'repeat'.
    for (Bad bad : {Bad{"repeat 0\nend", 1, "repeat COUNT"}, Bad{"repeat many\nend", 1, "repeat COUNT"},
                    Bad{"wait 1\nend", 2, "without a 'repeat'"}, Bad{"repeat 2\nwait 1", 1, "without an 'end'"},
                    Bad{"repeat 10000\nrepeat 10000\nwait 1\nend\nend", 1, "more than"}}) {
        Script b = ParseScript(bad.text);
        ASSERT_EQ(b.errors.size(), 1u) << bad.text;
        EXPECT_EQ(b.errors[0].line, bad.line) << bad.text;
        EXPECT_NE(b.errors[0].message.find(bad.message_part), std::string::npos) << b.errors[0].message;
    }
}

TEST(ScriptParser, ControlCharactersInABadLineAreEscapedInItsMessage) {
    // ESC [2J clears a terminal and \x07 rings its bell, so printing the word raw would act on the
    // screen of whoever reads the error.
    Script b = ParseScript("jump\x1b[2J\x07 3\n");
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_EQ(b.errors[0].message, "unknown step 'jump\\x1b[2J\\x07'");
}

struct RunnerTest : ::testing::Test {
    Engine engine{EngineConfig{1}};
    int clicks = 0;
    void SetUp() override {
        engine.scenes().Register(
            {"Menu", [this](Scene& s) {
                 auto& canvas = s.CreateObject("Canvas");
                 canvas.AddComponent<Canvas>();
                 auto& b = s.CreateObject("Buy", &canvas.transform());
                 // The button is centred and 200 by 100 in size, so a click at 640 360 lands on it
                 // and one at 10 10 misses.
                 b.AddComponent<UiRect>().SetAnchoredRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
                 b.AddComponent<Button>().onClick.AddListener([this] {
                     // A click leaves two traces: the counter for the test, and one less Money for
                     // the script's own checks.
                     ++clicks;
                     engine.store().WriteInt("Money", engine.store().ReadInt("Money") - 1);
                 });
                 s.CreateObject("Label", &b.transform()).AddComponent<Text>().text = "Buy";
             }});
    }
    // Runs like the game does: set-up steps, boot, then a tick before every frame.
    ScriptRunner::State Run(const std::string& text, ScriptRunner** out = nullptr, int max_frames = 600) {
        // The fixture owns the runner. The pointer handed out through the second parameter is
        // valid until the next Run replaces it.
        runner = std::make_unique<ScriptRunner>(engine, ParseScript(text));
        if (out) *out = runner.get();
        runner->RunSetup();
        engine.Boot("Menu");
        // The limit ends a script that would wait forever; the state returned is then still
        // Running, which fails a test expecting Finished.
        for (int i = 0; i < max_frames; ++i) {
            if (runner->Tick() != ScriptRunner::State::Running) break;
            engine.Frame(1.f / 60);
        }
        return runner->state();
    }
    // Declared after the engine, so it is destroyed first and the engine it was built with
    // outlives it.
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(RunnerTest, SetUpValuesComeBeforeTheSceneAndClicksReachWidgets) {
    // Money goes from 10 to 8 through the press and the one click that hits. The text check names
    // Buy although the Text sits on its child Label, so the lookup has to reach into children.
    // Objects can be named alone or by a path such as Canvas/Buy.
    auto state =
        Run("store Money = 10\n"
            "wait 1\n"
            "press Buy\n"
            "click 640 360\n"
            "click 10 10\n"
            "expect store Money == 8\n"
            "expect text Buy == \"Buy\"\n"
            "expect active Canvas/Buy\n");
    EXPECT_EQ(state, ScriptRunner::State::Finished) << runner->failure();
    EXPECT_EQ(clicks, 2) << "one press, one click on the button, one click beside it";
}

TEST_F(RunnerTest, PointerHoversWithoutClicking) {
    EXPECT_EQ(Run("wait 1\npointer at 640 360\nwait 2\n"), ScriptRunner::State::Finished)
        << runner->failure();
    Widget* hovered = engine.System<UiSystem>().hovered();
    ASSERT_NE(hovered, nullptr);
    EXPECT_EQ(hovered->gameObject().name(), "Buy");
    EXPECT_EQ(clicks, 0);
}

TEST_F(RunnerTest, FailedCheckOrUnknownObjectNamesTheLineExpectedAndActual) {
    EXPECT_EQ(Run("wait 1\nexpect store Money == 45000\n"), ScriptRunner::State::Failed);
    // A key that was never written is reported as having no value, not as 0.
    EXPECT_EQ(runner->failure(), "line 2: expect store Money == 45000: expected 45000, got no value");
    engine.Shutdown();
}

TEST_F(RunnerTest, UnknownObjectIsReported) {
    EXPECT_EQ(Run("wait 1\n\npress Nothing\n"), ScriptRunner::State::Failed);
    EXPECT_EQ(runner->failure(), "line 3: press Nothing: no object named 'Nothing' in scene 'Menu'");
}

// Records, at each flush of the echo output, what the frames had done by then.
struct WatchedOutput : std::stringbuf {
    // Must be set before the first flush, because calling an empty std::function throws.
    std::function<void()> on_flush;
    int sync() override {
        on_flush();
        return std::stringbuf::sync();
    }
};

TEST_F(RunnerTest, EchoPrintsOnceTheFramesBeforeItHaveCommittedTheirWrites) {
    WatchedOutput watched;
    std::ostream out(&watched);
    // Both start at values the checks at the end reject, so a flush that never comes fails the
    // test.
    bool pending_at_echo = true;
    int64_t frames_at_echo = -1;
    watched.on_flush = [&] {
        pending_at_echo = engine.store().HasPending();
        frames_at_echo = engine.time().frameCount;
    };
    runner = std::make_unique<ScriptRunner>(engine,
                                            ParseScript("wait 1\nstore Count = 7\nwait 1\necho saved  7\n"));
    runner->SetEchoOutput(out);
    runner->RunSetup();
    engine.Boot("Menu");
    // The same order as in Run, a tick before each frame, but with the echo output set before the
    // set-up steps.
    for (int i = 0; i < 10 && runner->Tick() == ScriptRunner::State::Running; ++i) engine.Frame(1.f / 60);
    EXPECT_EQ(runner->state(), ScriptRunner::State::Finished) << runner->failure();
    // The two spaces in the script come out as one.
    EXPECT_EQ(watched.str(), "saved 7\n");
    // The two waits of one frame each put the echo after frame 2, by which time the write made
    // between them must be committed.
    EXPECT_EQ(frames_at_echo, 2);
    EXPECT_FALSE(pending_at_echo);
}

TEST_F(RunnerTest, WaitCountsFramesAndSeconds) {
    ScriptRunner* r = nullptr;
    Run("wait 30\nwait 0.5s\n", &r);
    // 30 frames and half a second at 60 frames per second make 60. Moving from one wait to the
    // next, or ending the script, costs no extra frame.
    EXPECT_EQ(engine.time().frameCount, 60);
}

TEST(CommandLine, FlagsParseAndMistakesAreNamed) {
    auto ok = ParseCommandLine({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--seed", "9",
                                "--data-dir", "/tmp/x", "--scene", "Garage", "--dump-scene"});
    ASSERT_TRUE(ok.errors.empty());
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.frames, 120);
    // The value is optional and is dereferenced here, which the empty error list asserted above
    // makes valid.
    EXPECT_FLOAT_EQ(*ok.options.fixed_dt, 0.02f);
    EXPECT_EQ(ok.options.seed, 9u);
    EXPECT_EQ(ok.options.scene, "Garage");
    // The step has limits on both sides: 0.0001 is accepted below, while 0.00005 and 1.5 are
    // refused.
    for (const char* dt : {"0", "0.00005", "1.5"}) {
        auto refused = ParseCommandLine({"--fixed-dt", dt});
        ASSERT_EQ(refused.errors.size(), 1u) << dt;
        EXPECT_NE(refused.errors[0].find("--fixed-dt"), std::string::npos) << refused.errors[0];
    }
    EXPECT_TRUE(ParseCommandLine({"--fixed-dt", "0.0001"}).errors.empty());
    auto empty_dir = ParseCommandLine({"--data-dir", ""});
    ASSERT_EQ(empty_dir.errors.size(), 1u);
    EXPECT_EQ(empty_dir.errors[0], "--data-dir needs a folder, not an empty name");
    auto bad = ParseCommandLine({"--frames", "many", "--fixed-dt", "0", "--bogus", "--seed"});
    // Parsing goes on after a mistake and lists the errors in argument order, so index 1 belongs
    // to --fixed-dt. The last option, --seed, has no value after it and must be reported, not read
    // past the end.
    ASSERT_EQ(bad.errors.size(), 4u);
    EXPECT_EQ(bad.errors[0], "--frames: 'many' is not a number of frames");
    EXPECT_EQ(bad.errors[2], "unknown option '--bogus'");
    EXPECT_EQ(bad.errors[3], "--seed needs a whole number");
}

}  // namespace
}  // namespace ts::automation
