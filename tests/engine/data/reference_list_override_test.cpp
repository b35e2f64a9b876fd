// Overriding a prefab's list of references (or of records that hold references) with a
// list of another length: every reference lands on the object it names. Before, the
// prefab's own pending references kept the addresses of the old list's elements and wrote
// through them once the override had replaced the list (a use after free under ASan).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/scene_builder.h"
#include "support/assets_fixture.h"

namespace {

// Replaces the lists of a prefab from a scene that places it, then checks by name which objects
// the new entries reach. The fixture writes the prefab before each test; the test writes a scene
// with overrides, asks for it to be loaded and steps the engine once, since the objects are looked
// up after that step. References appear in three forms: directly in a list, inside records that
// hold a list of their own, and as the listeners of an event. Results are turned into short
// strings of object names, so a wrong, lost or extra entry shows in the comparison.
struct Stop {
    std::string label;
    engine::Ref<engine::GameObject> at;
    std::vector<engine::Ref<engine::GameObject>> via;
    static void Reflect(engine::Reflector<Stop>& r) {
        r.Field("label", &Stop::label).Field("at", &Stop::at).Field("via", &Stop::via);
    }
};

class Route : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<Stop> stops;
    engine::Event<> arrived;
    static void Reflect(engine::Reflector<Route>& r) {
        r.Field("targets", &Route::targets)
            .Field("stops", &Route::stops)
            .Field("arrived", &Route::arrived);
    }
};

}  // namespace
CQ_REGISTER_COMPONENT(Route)

namespace {

class ReferenceListOverride : public cqtest::AssetsEngineTest {
  public:
    void SetUp() override {
        AssetsEngineTest::SetUp();
        // Ids are lower case and names upper case, so a test that reads back "C" has followed the
        // reference to an object and not just kept its text. The prefab's targets use a and b,
        // which leaves c and d for overrides to bring in.
        assets.Write("prefabs/rig.json", R"({"root": {"name": "Rig",
            "components": [{"type": "Route", "targets": ["a", "b"],
                            "stops": [{"label": "one", "at": "a", "via": ["b", "c"]},
                                      {"label": "two", "at": "b", "via": ["a"]}],
                            "arrived": [{"target": "a", "component": "GameObject", "method": "SetActive", "arg": false}]}],
            "children": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"},
                         {"id": "c", "name": "C"}, {"id": "d", "name": "D"}]}})");
    }

    // Gives an empty string when no error was logged, so comparing the result with "" both fails
    // on an error and prints its text.
    static std::string FirstError(const engine::LogCapture& log) {
        for (const engine::LogLine& line : log.lines)
            if (line.level == engine::LogLevel::Error)
                return line.text;
        return {};
    }
    // The names of the objects REFS point at ("-" for none).
    static std::string Names(const std::vector<engine::Ref<engine::GameObject>>& refs) {
        // The children have one-letter names, so they can be joined without a separator:
        // references to a, null and d give "A-D".
        std::string names;
        for (const auto& ref : refs)
            names += ref.Get() != nullptr ? ref->Name() : std::string("-");
        return names;
    }
};

TEST_F(ReferenceListOverride, ListsOfAnyLengthResolveToWhatTheyName) {
    struct Case {
        const char* overrides;
        const char* targets;             // names of the objects, in order
        std::vector<std::string> stops;  // per stop: at, then its via list
    };
    // The prefab's own lists hold two entries each; the overrides are longer, shorter, empty and
    // of equal length. A list the override does not mention must stay as the prefab has it, hence
    // the repeated "AB" and "A:BC", "B:A". A stop given without "via" ends with an empty one
    // ("C:"), not with the b and c of the prefab's first stop.
    const Case cases[] = {
        {R"({"targets": ["c", "d", "a", "b", "c", "d", "a"]})", "CDABCDA", {"A:BC", "B:A"}},
        {R"({"targets": ["d"]})", "D", {"A:BC", "B:A"}},
        {R"({"targets": []})", "", {"A:BC", "B:A"}},
        {R"({"targets": ["b", "a"]})", "BA", {"A:BC", "B:A"}},
        {R"({"stops": [{"at": "d", "via": ["c", "c", "c", "b"]}, {"at": "c"}, {"at": "b"},
                       {"at": "a", "via": ["d"]}]})",
         "AB",
         {"D:CCCB", "C:", "B:", "A:D"}},
        {R"({"stops": [{"at": "c"}]})", "AB", {"C:"}},
        {R"({"targets": ["a", null, "d"], "stops": []})", "A-D", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrides);
        // The same scene file is rewritten on each turn, with the case's text placed as the value
        // of the Route override.
        assets.Write("scenes/yard.json", std::string(R"({"objects": [{"prefab": "rig", "id": "r",
            "overrides": {"": {"Route": )") + c.overrides +
                                             "}}}]}");
        // Made before the load and anew on each turn, so it holds errors from this case's load and
        // step and none from the case before.
        engine::LogCapture log;
        ASSERT_TRUE(engine->scenes.LoadScene("yard"));
        engine->Step();
        EXPECT_EQ(FirstError(log), "");
        engine::GameObject* rig = engine->Find("Rig");
        ASSERT_NE(rig, nullptr);
        const Route& route = *rig->GetComponent<Route>();
        EXPECT_EQ(Names(route.targets), c.targets);
        std::vector<std::string> stops;
        // A stop becomes "at:via", for example "D:CCCB" for one at d that goes through c three
        // times and then b.
        for (const Stop& stop : route.stops)
            stops.push_back((stop.at.Get() != nullptr ? stop.at->Name() : "-") + ":" +
                            Names(stop.via));
        EXPECT_EQ(stops, c.stops);
    }
}

// Listeners of an event are a list of references too.
TEST_F(ReferenceListOverride, EventListenersOfAnyLengthReachTheirTargets) {
    assets.Write("scenes/yard.json", R"({"objects": [{"prefab": "rig", "id": "r",
        "overrides": {"": {"Route": {"arrived": [
            {"target": "b", "component": "GameObject", "method": "SetActive", "arg": false},
            {"target": "c", "component": "GameObject", "method": "SetActive", "arg": false},
            {"target": "d", "component": "GameObject", "method": "SetActive", "arg": false}]}}}}]})");
    engine::LogCapture log;
    ASSERT_TRUE(engine->scenes.LoadScene("yard"));
    engine->Step();
    EXPECT_EQ(FirstError(log), "");
    // Each listener switches its target off, and Find does not return an object that is switched
    // off. The expected "1000" means A was left alone; had the prefab's listener run as well, it
    // would be "0000", and had it run alone, "0111".
    engine->Find("Rig")->GetComponent<Route>()->arrived.Invoke();
    std::string active;
    for (const char* name : {"Rig/A", "Rig/B", "Rig/C", "Rig/D"})
        active += engine->Find(name) != nullptr ? "1" : "0";
    EXPECT_EQ(active, "1000") << "the override's three listeners, not the prefab's one";
}

// A list overridden twice (an instance inside a prefab, overridden again by the scene)
// ends as the last override says.
TEST_F(ReferenceListOverride, AnOverrideOfAnOverrideWins) {
    // The inner override grows targets from two entries to six, and the scene then shrinks them to
    // one. Ids are read from where the override is written: here "a" is an id inside rig, while
    // the scene has to go through the instance's id, as in "inner/c".
    assets.Write("prefabs/yard_rig.json", R"({"root": {"name": "Yard", "children": [
        {"prefab": "rig", "id": "inner",
         "overrides": {"": {"Route": {"targets": ["a", "b", "c", "d", "a", "b"]}}}}]}})");
    assets.Write("scenes/yard.json", R"({"objects": [{"prefab": "yard_rig", "id": "r",
        "overrides": {"Rig": {"Route": {"targets": ["inner/c"],
                                        "stops": [{"at": "inner/d", "via": ["inner/a", "inner/b", "inner/c"]}]}}}}]})");
    engine::LogCapture log;
    ASSERT_TRUE(engine->scenes.LoadScene("yard"));
    engine->Step();
    EXPECT_EQ(FirstError(log), "");
    const Route& route = *engine->Find("Yard/Rig")->GetComponent<Route>();
    EXPECT_EQ(Names(route.targets), "C");
    // Stops the test here if the list has another length, since the next check indexes its first
    // element.
    ASSERT_EQ(route.stops.size(), 1u);
    EXPECT_EQ(Names(route.stops[0].via), "ABC");
}

}  // namespace
