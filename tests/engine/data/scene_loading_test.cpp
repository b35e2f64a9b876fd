// Scenes and prefabs from JSON: what loads, what is refused and how it is reported.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/check_data.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/asset_name_resolver.h"
#include "support/temp_assets.h"

namespace {

// Writes small scene and prefab files into a temporary asset folder, loads them through the
// engine's scene list and inspects the resulting objects or the logged errors. A load request is
// answered at once, but the scene changes during Step, so the tests step before they look. The
// component used here has fields of many kinds, among them an enum, a list of records and
// references to an object and to a component. The fixture's two scenes and one prefab are the
// valid starting point to which tests add their own files.
enum class Mood { Calm, Angry };
}  // namespace

template <>
struct engine::EnumNames<Mood> {
    // The text a file uses for each value. The names are also listed in this order when a file
    // holds an unknown one: "one of: Calm, Angry".
    static constexpr std::pair<Mood, const char*> values[] = {{Mood::Calm, "Calm"},
                                                              {Mood::Angry, "Angry"}};
};

namespace {

struct Cargo {
    std::string label;
    int weight = 0;
    static void Reflect(engine::Reflector<Cargo>& r) {
        r.Field("label", &Cargo::label).Field("weight", &Cargo::weight);
    }
};

// Stands in for a game component in the scene files. The defaults differ from the values the first
// test loads, so a field that was not read keeps its default and fails the check.
class Worker : public engine::Behaviour {
  public:
    float speed = 1;
    int count = 0;
    bool happy = false;
    std::string greeting;
    glm::vec3 offset{0};
    glm::vec4 tint{1};
    Mood mood = Mood::Calm;
    std::vector<Cargo> cargo;
    engine::Ref<engine::GameObject> buddy;
    // A file names an object by id here as well, but the reference ends at that object's Worker.
    // An object that exists without one is reported as an error.
    engine::Ref<Worker> boss;
    // Left out of Reflect, so a file cannot set it as a field; Awake sets it.
    bool awoken = false;
    void Awake() override { awoken = true; }
    static void Reflect(engine::Reflector<Worker>& r) {
        r.Field("speed", &Worker::speed)
            .Field("count", &Worker::count)
            .Field("happy", &Worker::happy)
            .Field("greeting", &Worker::greeting)
            .Field("offset", &Worker::offset)
            .Field("tint", &Worker::tint)
            .Field("mood", &Worker::mood)
            .Field("cargo", &Worker::cargo)
            .Field("buddy", &Worker::buddy)
            .Field("boss", &Worker::boss);
    }
};
}  // namespace
CQ_REGISTER_COMPONENT(Worker)

namespace {

class SceneLoading : public ::testing::Test {
  public:
    cqtest::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override {
        // The order gives the build indices, counted from zero: first is 0 and second is 1.
        assets.Write("build.json", R"({"scenes": ["first", "second"]})");
        assets.Write("scenes/first.json", R"({"objects": [{"id": "a", "name": "A"}]})");
        assets.Write("scenes/second.json", R"({"objects": [{"id": "b", "name": "B"}]})");
        // Lead and mate refer to each other, so whichever object is built first, one reference
        // names an object that comes later.
        assets.Write("prefabs/crew.json", R"({"root": {"id": "lead", "name": "Crew",
            "components": [{"type": "Worker", "speed": 2, "buddy": "mate"}],
            "children": [{"id": "mate", "name": "Mate", "components": [{"type": "Worker", "boss": "lead"}]}]}})");
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine = std::make_unique<engine::Engine>(settings);
        // Needs build.json on disk, so it comes after the writes above.
        ASSERT_TRUE(engine->scenes.LoadBuildOrder(nullptr));
    }
    // Ends the engine while the asset folder still stands.
    void TearDown() override { engine.reset(); }
};

TEST_F(SceneLoading, FieldsReferencesAndPrefabInstancesLoad) {
    // Boss refers to "t1/mate", an object inside a prefab instance listed after it, so the
    // reference can be resolved only once the later objects are built. References go by ids
    // (instance id, then inner id), while the override finds its object by the name "Mate".
    assets.Write("scenes/yard.json", R"({"objects": [
        {"id": "boss", "name": "Boss", "tag": "Player", "layer": 8, "position": [1, 2, 3],
         "components": [{"type": "Worker", "speed": 4.5, "count": 3, "happy": true, "greeting": "hi",
                         "offset": [1, 0, 0], "tint": "#FF000080", "mood": "Angry",
                         "cargo": [{"label": "crate", "weight": 7}], "buddy": "t1/mate"}]},
        {"prefab": "crew", "id": "t1", "position": [5, 0, 0],
         "overrides": {"Mate": {"Worker": {"speed": 9}}}}
    ]})");
    ASSERT_TRUE(engine->scenes.LoadScene("yard"));
    engine->Step();
    engine::GameObject* boss = engine->Find("Boss");
    ASSERT_NE(boss, nullptr);
    auto* worker = boss->GetComponent<Worker>();
    EXPECT_TRUE(worker->awoken);
    EXPECT_EQ(boss->tag, "Player");
    EXPECT_EQ(boss->Layer(), 8);
    EXPECT_EQ(boss->transform->Position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(worker->speed, 4.5f);
    EXPECT_EQ(worker->count, 3);
    EXPECT_TRUE(worker->happy);
    EXPECT_EQ(worker->greeting, "hi");
    // The last two hex digits of "#FF000080" are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(worker->tint.a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(worker->mood, Mood::Angry);
    ASSERT_EQ(worker->cargo.size(), 1u);
    EXPECT_EQ(worker->cargo[0].weight, 7);
    engine::GameObject* mate = engine->Find("Crew/Mate");
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(worker->buddy.Get(), mate) << "reference into a prefab instance";
    auto* crewLead = engine->Find("Crew")->GetComponent<Worker>();
    EXPECT_EQ(crewLead->buddy.Get(), mate) << "reference inside the prefab";
    EXPECT_EQ(mate->GetComponent<Worker>()->boss.Get(), crewLead);
    // The prefab gives Mate no speed, so without the override this would be the default of 1. The
    // lead's 2, checked next, shows that the override touched just the object it names.
    EXPECT_FLOAT_EQ(mate->GetComponent<Worker>()->speed, 9) << "override applied";
    EXPECT_FLOAT_EQ(crewLead->speed, 2);
}

TEST_F(SceneLoading, BadFilesAreRefusedWithOneClearMessageEach) {
    struct Case {
        const char* scene;
        const char* expected;  // a fragment of the error
    };
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",, } ]})", "line 1, column"},
        {"{\n  \"objects\": [\n    {\"name\": 3 x\n  ]}", "line 3"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Wroker"}]}]})",
         "unknown component type \"Wroker\" (did you mean \"Worker\"?)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Worker", "sped": 1}]}]})",
         "object 'A', Worker.sped: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Worker", "speed": "fast"}]}]})",
         "Worker.speed: expected a number, got the text \"fast\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Worker", "count": 1.5}]}]})",
         "Worker.count: expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Worker", "mood": "Sleepy"}]}]})",
         "unknown value \"Sleepy\" (one of: Calm, Angry)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Worker", "buddy": "ghost"}]}]})",
         "Worker.buddy: dangling reference: no object with id \"ghost\""},
        {R"({"objects": [{"id": "x", "name": "A", "components": [{"type": "Worker", "boss": "x2"}]},
                          {"id": "x2"}]})",
         "the object has no Worker component"},
        {R"({"objects": [{"prefab": "nothing"}]})", "missing prefab \"nothing\""},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "layers are 0-31"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "colour: unknown object key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Worker", "cargo": [{"label": 5}]}]}]})",
         "Worker.cargo[0].label: expected text"},
        {R"({"things": []})", "a scene file is {\"objects\": [...]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        assets.Write("scenes/bad.json", c.scene);
        engine::LogCapture log;
        // True even for a file that cannot be read as a scene: the name is known, so the request
        // is accepted, and the contents are refused during the step.
        ASSERT_TRUE(engine->scenes.LoadScene("bad"));
        engine->Step();
        EXPECT_TRUE(log.ContainsError(c.expected))
            << (log.lines.empty() ? "" : log.lines.front().text);
        EXPECT_TRUE(log.ContainsError("bad.json"));
        EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr) << "a bad scene is not loaded";
        // Matters for cases such as the unknown id, where the Worker itself is well formed: one
        // bad reference must keep the whole scene out.
        EXPECT_EQ(engine->FindObjectOfType<Worker>(), nullptr) << "nothing from it woke";
    }
}

TEST_F(SceneLoading, UnknownSceneChangesNothing) {
    ASSERT_TRUE(engine->scenes.LoadScene("first"));
    engine->Step();
    engine::LogCapture log;
    // An unknown name is refused at once, unlike a known scene with bad contents.
    EXPECT_FALSE(engine->scenes.LoadScene("nowhere"));
    EXPECT_EQ(engine->scenes.LoadSceneAsync("../first"), nullptr) << "names are not paths";
    // Gives a load that was queued by mistake the chance to happen before the active scene is
    // checked.
    engine->Step();
    EXPECT_TRUE(log.ContainsError("no scene named \"nowhere\""));
    EXPECT_EQ(engine->scenes.GetActiveScene()->Name(), "first");
}

TEST_F(SceneLoading, SingleReplacesAdditiveAddsUnloadRemoves) {
    engine->scenes.LoadScene("first");
    engine->Step();
    engine->scenes.LoadScene("second", engine::LoadSceneMode::Additive);
    engine->Step();
    EXPECT_EQ(engine->scenes.SceneCount(), 2);
    EXPECT_NE(engine->Find("A"), nullptr);
    EXPECT_NE(engine->Find("B"), nullptr);
    EXPECT_EQ(engine->scenes.GetActiveScene()->Name(), "first")
        << "additive keeps the active scene";
    // Second in build.json, so its index is 1; the index does not depend on how the scene was
    // loaded.
    EXPECT_EQ(engine->scenes.GetSceneByName("second")->BuildIndex(), 1);

    engine->scenes.UnloadSceneAsync("second");
    engine->Step();
    EXPECT_EQ(engine->scenes.SceneCount(), 1);
    EXPECT_EQ(engine->Find("B"), nullptr);

    // Without a mode the load replaces what is there, so A goes with its scene and the count stays
    // at one.
    engine->scenes.LoadScene("second");
    engine->Step();
    EXPECT_EQ(engine->scenes.SceneCount(), 1);
    EXPECT_EQ(engine->Find("A"), nullptr);
    EXPECT_EQ(engine->scenes.GetActiveScene()->Name(), "second");
}

TEST_F(SceneLoading, AsyncLoadSpreadsOverFramesWithProgress) {
    std::string objects;
    // Builds 300 root objects, O0 to O299, with a comma before each but the first.
    for (int i = 0; i < 300; ++i)
        objects += std::string(i ? "," : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
    assets.Write("scenes/big.json", "{\"objects\": [" + objects + "]}");
    auto operation = engine->scenes.LoadSceneAsync("big");
    ASSERT_NE(operation, nullptr);
    std::vector<float> progress;
    // The limit of 100 steps turns a load that never ends into a failed check instead of a test
    // that hangs.
    while (!operation->isDone && progress.size() < 100) {
        engine->Step();
        progress.push_back(operation->progress);
    }
    EXPECT_TRUE(operation->isDone);
    EXPECT_FALSE(operation->failed);
    EXPECT_GE(progress.size(), 3u) << "the bar moves over several frames";
    // Equal neighbours count as sorted, so progress may pause but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(engine->scenes.GetActiveScene()->RootCount(), 300);
}

TEST_F(SceneLoading, InstantiateCopiesAndRemapsInnerReferences) {
    engine->scenes.LoadScene("first");
    engine->Step();
    engine::GameObject* crew = engine::SceneBuilder::InstantiatePrefab(*engine, "crew");
    ASSERT_NE(crew, nullptr);
    // Copies the live object, not the prefab. The two inner references have to be moved to the
    // copy's own objects; copied as they are, they would lead back into the first crew.
    engine::GameObject* copy = engine->Instantiate(*crew);
    auto* copyLead = copy->GetComponent<Worker>();
    // No step runs after Instantiate, so the copy must be awake by the time the call returns.
    EXPECT_TRUE(copyLead->awoken);
    EXPECT_FLOAT_EQ(copyLead->speed, 2);
    engine::Transform* copyMate = copy->transform->Find("Mate");
    ASSERT_NE(copyMate, nullptr);
    EXPECT_EQ(copyLead->buddy.Get(), copyMate->gameObject) << "points into the copy";
    EXPECT_EQ(copyMate->GetComponent<Worker>()->boss.Get(), copyLead);
    // The first crew also has a child named Mate, so this check tells the two apart.
    EXPECT_NE(copyLead->buddy.Get(), crew->transform->Find("Mate")->gameObject);
}

TEST_F(SceneLoading, CheckDataListsEveryProblem) {
    // The fixture's own files must give no problems, or the count of two below would prove
    // nothing.
    EXPECT_TRUE(engine::CheckAllData(*engine, engine::AssetNameResolver(engine->AssetsDir()))
                    .problems.empty());
    assets.Write("scenes/bad1.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    assets.Write("prefabs/bad2.json",
                 R"({"root": {"components": [{"type": "Worker", "speed": true}]}})");
    auto result = engine::CheckAllData(*engine, engine::AssetNameResolver(engine->AssetsDir()));
    // One problem for each bad file: the first does not end the check, and the scene's problem
    // comes before the prefab's.
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_NE(result.problems[0].find("Nope"), std::string::npos);
    EXPECT_NE(result.problems[1].find("bad2.json"), std::string::npos);
}

}  // namespace

namespace {

// Keeps its own object across scene loads as soon as it wakes.
class Keeper : public engine::Behaviour {
  public:
    // Moves the object to the persistent scene while its old scene is still waking its roots, so
    // that list of roots changes during the walk.
    void Awake() override { GetEngine().DontDestroyOnLoad(gameObject); }
};
}  // namespace
CQ_REGISTER_COMPONENT(Keeper)

namespace {

TEST_F(SceneLoading, ARootThatLeavesTheSceneWhileWakingDoesNotSkipTheNext) {
    // Kept is the first root and Next the second. When Kept leaves, Next moves from index 1 to 0,
    // and a walk that simply went on to index 1 would pass it by without waking it.
    assets.Write("scenes/keep.json", R"({"objects": [
        {"name": "Kept", "components": [{"type": "Keeper"}]},
        {"name": "Next", "components": [{"type": "Worker"}]}]})");
    engine->scenes.LoadScene("keep");
    engine->Step();
    ASSERT_NE(engine->Find("Next"), nullptr);
    EXPECT_TRUE(engine->Find("Next")->GetComponent<Worker>()->awoken);
    EXPECT_EQ(engine->Find("Kept")->GetScene(), &engine->scenes.PersistentScene());
    // Replacing the scene removes Next, while Kept survives because it no longer belongs to that
    // scene.
    engine->scenes.LoadScene("first");
    engine->Step();
    EXPECT_NE(engine->Find("Kept"), nullptr);
    EXPECT_EQ(engine->Find("Next"), nullptr);
}

}  // namespace
