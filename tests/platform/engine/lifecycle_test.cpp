/*
 * Runs a headless engine and checks when component callbacks happen and what the scene can find.
 * Recorder components write their callbacks to a shared Journal, and the tests compare its lines
 * or positions with the expected order. The set-up passed to Boot fills the scene before anything
 * wakes; after that, tests advance whole frames or change objects between them. The closing test
 * covers object templates and the resource store.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {
using testing::EngineFixture;
using testing::Journal;

// Writes "id:Callback" for each callback it overrides. Several recorders sharing one journal thus
// leave a single list that shows their order relative to each other.
struct Recorder : Component {
    // Fields come through the constructor: a component added at run time wakes inside AddComponent.
    Recorder(Journal* j, std::string name) : journal(j), id(std::move(name)) {}
    // Not owned. OnDestroy still writes through it when the engine is torn down, so the journal
    // must be declared before the engine.
    Journal* journal;
    std::string id;
    void Awake() override { journal->Add(id + ":Awake"); }
    void OnEnable() override { journal->Add(id + ":OnEnable"); }
    void Start() override { journal->Add(id + ":Start"); }
    void Update() override { journal->Add(id + ":Update"); }
    void LateUpdate() override { journal->Add(id + ":LateUpdate"); }
    void OnDisable() override { journal->Add(id + ":OnDisable"); }
    void OnDestroy() override { journal->Add(id + ":OnDestroy"); }
};

Recorder& AddRecorder(GameObject& go, Journal& j, std::string id) {
    return go.AddComponent<Recorder>(&j, std::move(id));
}

TEST(Lifecycle, EveryAwakeOfTheSetUpRunsBeforeAnyStartAndStartsFollowCreationOrder) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineFixture f;
    f.Boot([&](Scene& s) {
        AddRecorder(s.CreateObject("a"), j, "a");
        AddRecorder(s.CreateObject("b"), j, "b");
        EXPECT_TRUE(j.lines.empty()) << "Awake must wait until the set-up has filled the fields";
    });
    f.Frames(1);
    // Awake and OnEnable run as a pair for one object before the next object wakes. Start, Update
    // and LateUpdate are separate passes, each finishing all objects before the following one
    // begins.
    std::vector<std::string> expected = {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start",
                                         "b:Start", "a:Update",   "b:Update", "a:LateUpdate", "b:LateUpdate"};
    EXPECT_EQ(j.lines, expected);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationAndStartsBeforeItsFirstUpdate) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineFixture f;
    GameObject* panel = nullptr;
    f.Boot([&](Scene& s) {
        panel = &s.CreateObject("Panel");
        AddRecorder(s.CreateObject("child", &panel->transform()), j, "c");
        // Switched off while still in the set-up, so the child does not wake even though it is
        // active itself: an inactive parent is enough to hold it back.
        panel->SetActive(false);
    });
    f.Frames(2);
    EXPECT_TRUE(j.lines.empty());
    panel->SetActive(true);
    // Both callbacks have run by the time SetActive returns, without a frame in between. Start
    // waits for the next frame and so lands at index 2.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    f.Frames(1);
    EXPECT_EQ(j.IndexOf("c:Start"), 2);
    EXPECT_EQ(j.IndexOf("c:Update"), 3);
    panel->SetActive(false);
    f.Frames(1);
    EXPECT_EQ(j.Count("c:OnDisable"), 1);
    EXPECT_EQ(j.Count("c:Update"), 1) << "no Update while inactive";
    // A second activation repeats OnEnable but not Awake.
    panel->SetActive(true);
    EXPECT_EQ(j.Count("c:Awake"), 1);
    EXPECT_EQ(j.Count("c:OnEnable"), 2);
    EXPECT_EQ(j.Count("c:Start"), 1);
}

TEST(Lifecycle, ComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeUpdate) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineFixture f;
    f.Boot([](Scene&) {});
    f.Frames(1);
    auto& go = f.scene().CreateObject("late");
    AddRecorder(go, j, "r");
    // The scene is already running, so AddComponent itself wakes the component. Fields assigned
    // after it returns would come too late for Awake.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    f.Frames(1);
    EXPECT_EQ(j.lines[2], "r:Start");
    EXPECT_EQ(j.lines[3], "r:Update");
}

TEST(Lifecycle, DisabledComponentSkipsStartUntilEnabled) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineFixture f;
    Recorder* r = nullptr;
    f.Boot([&](Scene& s) {
        r = &AddRecorder(s.CreateObject("o"), j, "r");
        r->SetEnabled(false);
    });
    f.Frames(2);
    // Being disabled holds back OnEnable and Start but not Awake, since the object itself is
    // active.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:Awake"}));
    r->SetEnabled(true);
    f.Frames(1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST(Lifecycle, DestroyIsQueuedAndFreedAtFrameEndWhereRefsReadAbsent) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineFixture f;
    // Destroys its victim in the middle of the Update pass, then clears the pointer: the object is
    // freed at the end of that frame, and a second Destroy through it would use freed memory.
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) scene().Destroy(*victim);
            victim = nullptr;
        }
    };
    // These do not keep the component alive; they read as empty once it is gone, where a plain
    // pointer would dangle.
    Ref<Recorder> ref;
    Ref<Recorder> child_ref;
    f.Boot([&](Scene& s) {
        auto& victim = s.CreateObject("victim");
        ref = AddRecorder(victim, j, "v");
        child_ref = AddRecorder(s.CreateObject("child", &victim.transform()), j, "vc");
        // Created last so that it updates after the victim, which is why the victim still gets one
        // Update in the frame that destroys it.
        s.CreateObject("killer").AddComponent<Killer>().victim = &victim;
    });
    f.Frames(1);
    EXPECT_FALSE(ref) << "freed at the end of the frame";
    EXPECT_FALSE(child_ref) << "children go with their parent";
    EXPECT_EQ(j.Count("v:OnDestroy"), 1);
    EXPECT_EQ(j.Count("vc:OnDestroy"), 1);
    EXPECT_EQ(f.scene().FindIncludingInactive("victim"), nullptr);
    EXPECT_EQ(f.scene().FindIncludingInactive("child"), nullptr);
    // A further frame shows that the counts no longer grow once the object is freed.
    f.Frames(1);
    EXPECT_EQ(j.Count("v:Update"), 1) << "it updated before the killer in that frame, and never again";
    EXPECT_EQ(j.Count("v:OnDisable"), 1);
}

TEST(Lifecycle, FindByNamePathTagAndType) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineFixture f;
    f.Boot([&](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        auto& panel = s.CreateObject("Panel", &canvas.transform());
        s.CreateObject("BuyButton", &panel.transform());
        auto& car = s.CreateObject("Car");
        car.SetTag("Player");
        AddRecorder(car, j, "car");
        auto& hidden = s.CreateObject("Hidden");
        hidden.SetTag("Player");
        hidden.SetActive(false);
    });
    Scene& s = f.scene();
    ASSERT_NE(s.Find("Canvas/Panel/BuyButton"), nullptr);
    // A bare name matches at any depth, while a name with slashes is followed down from a root
    // object.
    EXPECT_EQ(s.Find("BuyButton"), s.Find("Canvas/Panel/BuyButton"));
    EXPECT_EQ(s.Find("Panel/BuyButton"), nullptr) << "paths start at a root";
    EXPECT_EQ(s.FindWithTag("Player")->name(), "Car");
    // Two objects carry the tag, but Hidden is inactive and so leaves a single match.
    EXPECT_EQ(s.FindGameObjectsWithTag("Player").size(), 1u) << "inactive objects are not found";
    EXPECT_EQ(s.Find("Hidden"), nullptr);
    EXPECT_NE(s.FindIncludingInactive("Hidden"), nullptr);
    EXPECT_NE(s.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(s.FindObjectOfType<Recorder>()->TypeName(), "Recorder");
}

TEST(Lifecycle, FixedUpdateRunsAtFiftyHertzWhateverTheFrameRate) {
    for (float fps : {30.f, 60.f, 144.f}) {
        EngineFixture f;
        struct Counter : Component {
            int fixed = 0;
            void FixedUpdate() override {
                ++fixed;
                // Inside FixedUpdate, deltaTime reads as the fixed step and not as the length of
                // the frame.
                EXPECT_FLOAT_EQ(engine().time().deltaTime, 0.02f);
            }
        };
        Counter* c = nullptr;
        f.Boot([&](Scene& s) { c = &s.CreateObject("c").AddComponent<Counter>(); });
        // Two seconds at each rate: 60, 120 and 288 frames. At 0.02 s a step that makes 100 steps;
        // one more or less is allowed because summed frame times are not exact.
        f.Frames(static_cast<int>(fps * 2), 1.f / fps);
        EXPECT_NEAR(c->fixed, 100, 1) << fps << " fps";
    }
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

TEST(Templates, InstantiateBuildsAFreshTreeAndResourcesAreFoundByTypeAndName) {
    testing::EngineFixture f;
    f.Boot([](Scene&) {});
    // The builder must attach its root to the `parent` it is given and return that root, which is
    // what Instantiate passes back.
    f.engine.templates().Register("DecalEntity", [](Scene& s, Transform* parent) -> GameObject& {
        GameObject& root = s.CreateObject("DecalEntity", parent);
        s.CreateObject("Sprite", &root.transform());
        return root;
    });
    GameObject* a = f.engine.Instantiate("DecalEntity");
    GameObject* b = f.engine.Instantiate("DecalEntity", &a->transform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    // The template's own Sprite plus the second instance placed under it.
    EXPECT_EQ(a->transform().childCount(), 2);
    // Created before the failing call so that it catches the message logged there.
    LogCapture log;
    EXPECT_EQ(f.engine.Instantiate("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("no object template named 'Nothing'"));

    auto made = f.engine.resources().GetOrAdd<std::string>("Greeting", [] { return std::make_shared<std::string>("hi"); });
    // The factory's object is stored, and Load returns that same shared object, not a copy.
    EXPECT_EQ(f.engine.resources().Load<std::string>("Greeting"), made);
    EXPECT_EQ(f.engine.resources().Load<int>("Greeting"), nullptr) << "same name, other type";
}

}  // namespace
}  // namespace ts
