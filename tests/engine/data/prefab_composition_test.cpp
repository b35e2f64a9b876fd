// Prefabs that compose: instances that add components and children anywhere inside, switch
// off or remove objects and components; variants of variants; each prefab built once and
// copied; and the refusals, each naming the file that is wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/scene_builder.h"
#include "support/assets_fixture.h"

namespace {

// In data "aim" holds the id of an object, not its name or path. The tests use it to see which
// object an id leads to after copying and overriding.
class Lantern : public engine::Behaviour {
  public:
    float brightness = 1;
    engine::Ref<engine::GameObject> aim;
    static void Reflect(engine::Reflector<Lantern>& r) {
        r.Field("brightness", &Lantern::brightness).Field("aim", &Lantern::aim);
    }
};

// Refers to a component rather than an object. The data still gives an object's id, and the
// reference leads to the Lantern on that object.
class LampSwitch : public engine::Behaviour {
  public:
    engine::Ref<Lantern> lantern;
    static void Reflect(engine::Reflector<LampSwitch>& r) {
        r.Field("lantern", &LampSwitch::lantern);
    }
};

// The lamp's root carries two of these, so overrides must tell them apart by number; the label
// shows which one a test is looking at.
class Gear : public engine::Behaviour {
  public:
    std::string label;
    static void Reflect(engine::Reflector<Gear>& r) { r.Field("label", &Gear::label); }
};

}  // namespace
// Registration gives the three types the names that the prefab and scene texts use, both in "type"
// and as keys of overrides.
CQ_REGISTER_COMPONENT(Lantern)
CQ_REGISTER_COMPONENT(Gear)
CQ_REGISTER_COMPONENT(LampSwitch)

namespace {

class PrefabComposition : public cqtest::AssetsEngineTest {
  public:
    // The base class goes first, and then the shared prefabs are written. Ids and names differ on
    // purpose, "bulb" against "Bulb": references use ids, while override paths use names. The
    // root's Lantern aims at the bulb, so removing Bulb in a test breaks a reference unless the
    // same overrides replace it.
    void SetUp() override {
        AssetsEngineTest::SetUp();
        assets.Write("prefabs/kit/lamp.json", R"({"root": {"id": "lamp", "name": "Lamp",
            "components": [{"type": "Lantern", "aim": "bulb"},
                           {"type": "Gear", "label": "a"}, {"type": "Gear", "label": "b"}],
            "children": [{"id": "bulb", "name": "Bulb", "children": [
                            {"id": "glass", "name": "Glass", "components": [{"type": "Gear", "label": "glass"}]}]},
                         {"id": "base", "name": "Base"}]}})");
        // A variant, and a variant of the variant.
        assets.Write("prefabs/kit/lamp_tall.json", R"({"root": {"prefab": "kit/lamp",
            "name": "TallLamp",
            "overrides": {"": {"Lantern": {"brightness": 2}}, "Bulb": {"position": [0, 2, 0]}},
            "children": [{"id": "pole", "name": "Pole", "components": [{"type": "Lantern", "aim": "glass"}]}]}})");
        // Two steps away from the base lamp. Its "pole" exists only in the middle variant, so
        // resolving that id shows that a variant sees what its parent added.
        assets.Write("prefabs/kit/lamp_tallest.json", R"({"root": {"prefab": "kit/lamp_tall",
            "name": "TallestLamp",
            "overrides": {"": {"Lantern": {"brightness": 3, "aim": "pole"}}, "Pole": {"scale": [1, 3, 1]}}}})");
    }

    // Loads a scene of OBJECTS (the text of a JSON list); the error lines logged.
    std::vector<std::string> LoadYard(const std::string& objects) {
        // Each call overwrites the same scene file. An empty result means that nothing was
        // complained about, and the tests of good data assert this before they follow any pointer.
        assets.Write("scenes/yard.json", "{\"objects\": " + objects + "}");
        engine::LogCapture log;
        EXPECT_TRUE(engine->scenes.LoadScene("yard"));
        engine->Step();
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log.lines)
            if (line.level == engine::LogLevel::Error)
                errors.push_back(line.text);
        return errors;
    }
    // Accepts a path of names separated by slashes, such as "Lamp/Bulb/Glass", and gives null when
    // there is no such object, which the tests use to check removal.
    engine::GameObject* Find(const char* path) { return engine->Find(path); }
    // Labels come in component order, so a comparison checks which gears are there and also how
    // they are arranged. A gear that is switched off would be listed too.
    static std::vector<std::string> Labels(const engine::GameObject& object) {
        std::vector<std::string> labels;
        std::vector<Gear*> gears;
        object.GetComponents(gears);
        for (const Gear* gear : gears)
            labels.push_back(gear->label);
        return labels;
    }
};

// One instance uses each kind of change at once: components and children added at the root and
// under a path, one of two gears removed, a component switched off, and an object removed by null.
// The Watcher objects then check how the ids are seen from outside the instance.
TEST_F(PrefabComposition, InstancesAddSwitchOffAndRemoveAnywhereInside) {
    std::vector<std::string> errors = LoadYard(R"([
        {"prefab": "kit/lamp", "id": "l1",
         "components": [{"type": "Gear", "label": "added"}],
         "children": [{"id": "shade", "name": "Shade"}],
         "overrides": {
           "": {"Gear[0]": null, "Gear[1]": {"label": "B"}},
           "Bulb/Glass": {"Gear": {"enabled": false},
                          "components": [{"type": "Lantern", "aim": "lamp"}],
                          "children": [{"id": "spark", "name": "Spark",
                                        "children": [{"name": "Ember", "active": false}]}]},
           "Base": null}},
        {"name": "Watcher", "components": [{"type": "Lantern", "aim": "spark"}],
         "children": [{"name": "Second", "components": [{"type": "Lantern", "aim": "l1/bulb"}]}]}
    ])");
    ASSERT_EQ(errors, std::vector<std::string>{});
    engine::GameObject* lamp = Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    // The prefab's gears are "a" and "b". Number 0 goes, number 1 still means "b" even though "a"
    // is removed by the same overrides, and the instance's own gear comes last.
    EXPECT_EQ(Labels(*lamp), (std::vector<std::string>{"B", "added"}))
        << "Gear[0] removed, Gear[1] changed, both as the prefab numbers them";
    EXPECT_NE(Find("Lamp/Shade"), nullptr);
    EXPECT_EQ(Find("Lamp/Base"), nullptr) << "removed";
    engine::GameObject* glass = Find("Lamp/Bulb/Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_FALSE(glass->GetComponent<Gear>()->IsEnabled()) << "switched off";
    ASSERT_NE(glass->GetComponent<Lantern>(), nullptr) << "added deep inside";
    // The scene has no object with the id "lamp"; the instance itself is called "l1". The id is
    // found because the added component sits inside the instance, where the prefab's own ids
    // apply.
    EXPECT_EQ(glass->GetComponent<Lantern>()->aim.Get(), lamp) << "the instance's own id first";
    engine::GameObject* spark = Find("Lamp/Bulb/Glass/Spark");
    ASSERT_NE(spark, nullptr) << "a child added under a path";
    // Ember is nested inside an added child and authored as inactive, so this checks that
    // additions are built to their full depth with their settings.
    EXPECT_FALSE(spark->transform->Find("Ember")->gameObject->ActiveSelf());
    EXPECT_EQ(Find("Watcher")->GetComponent<Lantern>()->aim.Get(), spark)
        << "what a file adds carries that file's ids";
    // The bulb comes from the prefab, so from outside its id needs the instance's id in front,
    // "l1/bulb". Spark was added by the scene file and is reached by its plain id above.
    EXPECT_EQ(Find("Watcher/Second")->GetComponent<Lantern>()->aim.Get(), Find("Lamp/Bulb"));
    EXPECT_EQ(lamp->GetComponent<Lantern>()->aim.Get(), Find("Lamp/Bulb"))
        << "the prefab's own reference points into this copy";
}

// An object the prefab refers to may go when the same overrides point the reference at
// another object or at nothing; only a reference left to it is refused (in the table below).
TEST_F(PrefabComposition, ARemovedObjectMayGoWhenItsReferencesAreReplaced) {
    // Bulb takes Glass with it when it goes. The first instance points the root's aim at the base,
    // the second clears it with null. The third removes just Glass, to which nothing in the lamp
    // refers, so no reference has to change. Each instance has its own name so that Find can tell
    // them apart.
    std::vector<std::string> errors = LoadYard(R"([
        {"prefab": "kit/lamp", "name": "Aimed",
         "overrides": {"": {"Lantern": {"aim": "base"}}, "Bulb": null}},
        {"prefab": "kit/lamp", "name": "Unaimed",
         "overrides": {"": {"Lantern": {"aim": null}}, "Bulb": null}},
        {"prefab": "kit/lamp", "name": "Ungeared", "overrides": {"Bulb/Glass": null}}
    ])");
    ASSERT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(Find("Aimed")->GetComponent<Lantern>()->aim.Get(), Find("Aimed/Base"));
    EXPECT_EQ(Find("Unaimed")->GetComponent<Lantern>()->aim.Get(), nullptr);
    EXPECT_EQ(Find("Ungeared/Bulb/Glass"), nullptr) << "nothing refers to it";
}

TEST_F(PrefabComposition, VariantsOfVariantsHoldOnlyWhatDiffers) {
    std::vector<std::string> errors = LoadYard(R"([
        {"prefab": "kit/lamp_tallest", "id": "t", "position": [5, 0, 0]},
        {"prefab": "kit/lamp_tall", "id": "u", "overrides": {"": {"Lantern": {"aim": "base"}}}},
        {"name": "Watcher", "components": [{"type": "Lantern", "aim": "t/glass"}]}
    ])");
    ASSERT_EQ(errors, std::vector<std::string>{});
    engine::GameObject* tallest = Find("TallestLamp");
    ASSERT_NE(tallest, nullptr);
    // The brightness passes through three files: 1 by default in the base, 2 in the tall variant
    // and 3 in the tallest, where the last one wins.
    EXPECT_FLOAT_EQ(tallest->GetComponent<Lantern>()->brightness, 3);
    EXPECT_EQ(tallest->GetComponent<Lantern>()->aim.Get(), Find("TallestLamp/Pole"))
        << "an id of the middle variant, plain";
    EXPECT_EQ(Find("TallestLamp/Bulb")->transform->LocalPosition(), glm::vec3(0, 2, 0))
        << "the middle variant's change kept";
    EXPECT_EQ(Find("TallestLamp/Pole")->transform->LocalScale(), glm::vec3(1, 3, 1));
    // The pole was added by the middle variant, and its aim names an id of the base. The reference
    // must lead to the glass of this very instance, not to one in another lamp.
    EXPECT_EQ(Find("TallestLamp/Pole")->GetComponent<Lantern>()->aim.Get(),
              Find("TallestLamp/Bulb/Glass"));
    // The position is written beside the instance in the scene, not in its overrides, and applies
    // to the root.
    EXPECT_EQ(tallest->transform->Position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(Labels(*tallest), (std::vector<std::string>{"a", "b"})) << "the base's own";
    // The scene writes "t/glass" with no mention of the variants in between: however long the
    // chain is, the instance's id and the base's id are enough.
    EXPECT_EQ(Find("Watcher")->GetComponent<Lantern>()->aim.Get(), Find("TallestLamp/Bulb/Glass"))
        << "the base's ids are the variant's own, seen from outside";
    engine::GameObject* tall = Find("TallLamp");
    ASSERT_NE(tall, nullptr);
    EXPECT_FLOAT_EQ(tall->GetComponent<Lantern>()->brightness, 2);
    // The scene's override replaces the bulb that the base prefab aims at, and finds the base's
    // "base" id through the variant.
    EXPECT_EQ(tall->GetComponent<Lantern>()->aim.Get(), Find("TallLamp/Base"));

    // Built after both variants have been used, so a variant that changed the shared lamp, its
    // brightness or its children, would show up here.
    engine::GameObject* plain = engine::SceneBuilder::InstantiatePrefab(*engine, "kit/lamp");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->GetComponent<Lantern>()->brightness, 1) << "the base is untouched";
    EXPECT_EQ(plain->transform->Find("Pole"), nullptr);
}

// Each prefab is built once; every instance is a copy, so changing one changes no other,
// and a file edited while the game runs is read again.
TEST_F(PrefabComposition, InstancesAreIndependentCopiesOfOneBuild) {
    // A scene with no objects, so the lamps examined here all come from code.
    LoadYard("[]");
    engine::GameObject* first = engine::SceneBuilder::InstantiatePrefab(*engine, "kit/lamp_tall");
    ASSERT_NE(first, nullptr);
    // Damages the first instance in two ways, a changed field and a destroyed child. If instances
    // shared anything with the build they are copied from, the second one would come out with 9 or
    // without its Bulb.
    first->GetComponent<Lantern>()->brightness = 9;
    engine->DestroyImmediate(*first->transform->Find("Bulb")->gameObject);
    engine::GameObject* second = engine::SceneBuilder::InstantiatePrefab(*engine, "kit/lamp_tall");
    ASSERT_NE(second, nullptr);
    // The variant's own value: neither the 9 set on the first instance nor the base's 1.
    EXPECT_FLOAT_EQ(second->GetComponent<Lantern>()->brightness, 2);
    ASSERT_NE(second->transform->Find("Bulb/Glass"), nullptr);
    EXPECT_EQ(second->GetComponent<Lantern>()->aim.Get(),
              second->transform->Find("Bulb")->gameObject)
        << "references point into the new copy";
    // No step has run since the copy was made, so the instance must be active and enabled as soon
    // as InstantiatePrefab returns.
    EXPECT_TRUE(second->GetComponent<Lantern>()->IsActiveAndEnabled()) << "woken";

    // Replaces a prefab whose earlier contents have already been built as the base of the tall
    // lamp. Getting 7 shows that the earlier build is not reused once the file has changed.
    assets.Write("prefabs/kit/lamp.json", R"({"root": {"name": "Lamp", "components": [
        {"type": "Lantern", "brightness": 7}], "children": [{"name": "Bulb"}]}})");
    engine::GameObject* edited = engine::SceneBuilder::InstantiatePrefab(*engine, "kit/lamp");
    ASSERT_NE(edited, nullptr);
    EXPECT_FLOAT_EQ(edited->GetComponent<Lantern>()->brightness, 7) << "the edit is read";
}

// Both the file and the fragment are looked for in the first error. The file matters as much as
// the wording, since a fault inside a prefab must not be blamed on the scene that uses it.
struct BadCase {
    const char* what;
    const char* objects;   // the scene's objects
    const char* file;      // the file blamed
    const char* fragment;  // in the one message
};

TEST_F(PrefabComposition, BadCompositionsAreRefusedNamingFileObjectAndPath) {
    // These prefabs can never be finished, because building one asks for itself again. The second
    // holds itself two times, so the work would double with each level if the loader did not stop
    // at the first repeat.
    assets.Write("prefabs/cycle/self.json",
                 R"({"root": {"name": "Self", "children": [{"prefab": "cycle/self"}]}})");
    assets.Write("prefabs/cycle/twice.json", R"({"root": {"name": "Twice", "children": [
        {"prefab": "cycle/twice"}, {"prefab": "cycle/twice"}]}})");
    // The cycle runs through both kinds of link: "a" holds "b" as a child, and "b" is a variant of
    // "a". The message names b.json, because the reference there is the one that leads back to the
    // start.
    assets.Write("prefabs/cycle/a.json",
                 R"({"root": {"name": "A", "children": [{"prefab": "cycle/b"}]}})");
    assets.Write("prefabs/cycle/b.json", R"({"root": {"prefab": "cycle/a"}})");
    // The root's reference is pointed elsewhere; the pole's is left to the removed glass.
    assets.Write("prefabs/kit/lamp_unlit.json", R"({"root": {"prefab": "kit/lamp_tall",
        "overrides": {"": {"Lantern": {"aim": "base"}}, "Bulb": null}}})");
    // The field wants a Lantern and the data gives the root's id, so the reference depends on the
    // root's Lantern. Removing that component breaks it even though the object stays.
    assets.Write("prefabs/kit/switched.json", R"({"root": {"prefab": "kit/lamp",
        "components": [{"type": "LampSwitch", "lantern": "lamp"}]}})");
    assets.Write("prefabs/broken.json", "{\"root\": {\"name\": \"Broken\",\n  \"children\": [}}");
    // The cases fall into groups: overrides that name something wrong or ambiguous, prefabs that
    // cannot be found, read or finished, ids used twice, and references left pointing at something
    // removed. For "lamp_unlit" the blame falls on the variant's own file, since its overrides
    // take the glass away from the pole, and not on the scene that merely uses it.
    const BadCase cases[] = {
        {"a path that names nothing",
         R"([{"prefab": "kit/lamp", "overrides": {"Bulb/Glas": {"active": false}}}])", "yard.json",
         "object 'Lamp', overrides \"Bulb/Glas\": no object \"Glas\" under 'Lamp/Bulb' (its "
         "children: Glass); did you mean \"Glass\"?"},
        {"a component type that does not exist",
         R"([{"prefab": "kit/lamp", "overrides": {"Bulb": {"Lanten": {}}}}])", "yard.json",
         "object 'Lamp/Bulb', Lanten: unknown component type \"Lanten\" (did you mean "
         "\"Lantern\"?)"},
        {"a component the object lacks",
         R"([{"prefab": "kit/lamp", "overrides": {"Base": {"Lantern": {"brightness": 2}}}}])",
         "yard.json",
         "object 'Lamp/Base', Lantern: the object has no Lantern component (it has Transform)"},
        {"one of two without saying which",
         R"([{"prefab": "kit/lamp", "overrides": {"": {"Gear": {"label": "x"}}}}])", "yard.json",
         "object 'Lamp', Gear: the object has 2 Gear components: say which, Gear[0] to Gear[1]"},
        {"a number past the last",
         R"([{"prefab": "kit/lamp", "overrides": {"": {"Gear[2]": {}}}}])", "yard.json",
         "Gear[2]: the object has 2 Gear component(s), numbered from 0"},
        {"the root removed", R"([{"prefab": "kit/lamp", "overrides": {"": null}}])", "yard.json",
         "the instance's root cannot be removed"},
        {"an added component of no type",
         R"([{"prefab": "kit/lamp", "overrides": {"Bulb": {"components": [{"type": "Nope"}]}}}])",
         "yard.json", "object 'Lamp/Bulb', components[0]: unknown component type \"Nope\""},
        {"an id changed by an override",
         R"([{"prefab": "kit/lamp", "overrides": {"Bulb": {"id": "x"}}}])", "yard.json",
         "object 'Lamp/Bulb', id: cannot be changed by an override"},
        {"a field the type lacks",
         R"([{"prefab": "kit/lamp", "overrides": {"": {"Lantern": {"brightnes": 1}}}}])",
         "yard.json", "object 'Lamp', Lantern.brightnes: unknown field"},
        {"a prefab holding itself", R"([{"prefab": "cycle/self"}])", "self.json",
         "prefab \"cycle/self\" contains itself (cycle/self -> cycle/self)"},
        {"a prefab holding itself twice", R"([{"prefab": "cycle/twice"}])", "twice.json",
         "prefab \"cycle/twice\" contains itself (cycle/twice -> cycle/twice)"},
        {"a cycle through a variant", R"([{"prefab": "cycle/a"}])", "b.json",
         "prefab \"cycle/a\" contains itself (cycle/a -> cycle/b -> cycle/a)"},
        {"a name that climbs out", R"([{"prefab": "../../../tmp/x"}])", "yard.json",
         "prefab \"../../../tmp/x\" is not a prefab name"},
        {"a name from the root", R"([{"prefab": "/tmp/x"}])", "yard.json",
         "prefab \"/tmp/x\" is not a prefab name"},
        {"a missing prefab", R"([{"prefab": "nothing"}])", "yard.json",
         "missing prefab \"nothing\" (expected the file "},
        {"a malformed prefab", R"([{"prefab": "broken"}])", "broken.json",
         "broken.json: line 2, column 16: malformed JSON"},
        {"an instance id twice",
         R"([{"prefab": "kit/lamp", "id": "l"}, {"prefab": "kit/lamp", "id": "l"}])", "yard.json",
         "yard.json: object id \"l\" is used twice"},
        {"an id twice among added children",
         R"([{"prefab": "kit/lamp", "overrides": {"Bulb": {"children": [{"id": "x"}, {"id": "x"}]}}}])",
         "yard.json", "yard.json: object id \"x\" is used twice"},
        {"a removed object the prefab still refers to",
         R"([{"prefab": "kit/lamp", "overrides": {"Bulb": null}}])", "yard.json",
         "yard.json: object 'Lamp', Lantern.aim refers to 'Lamp/Bulb', which the overrides "
         "remove (\"Bulb\": null); point it at another object"},
        {"a removed child of a removed object, in a variant's own file",
         R"([{"prefab": "kit/lamp_unlit"}])", "lamp_unlit.json",
         "object 'TallLamp/Pole', Lantern.aim refers to 'TallLamp/Bulb', which the overrides "
         "remove (\"Bulb\": null)"},
        {"a removed component still referred to",
         R"([{"prefab": "kit/switched", "overrides": {"": {"Lantern": null}}}])", "yard.json",
         "object 'Lamp', LampSwitch.lantern refers to the Lantern of 'Lamp', which the overrides "
         "remove (\"Lantern\": null)"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto started = std::chrono::steady_clock::now();
        std::vector<std::string> errors = LoadYard(c.objects);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Exactly two, so a loader that repeats a message or goes on to report consequences fails.
        // It is an ASSERT because both entries are read by index below.
        ASSERT_EQ(errors.size(), 2u) << "one message and the refusal of the scene: "
                                     << (errors.empty() ? "" : errors.front());
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        // A file that exists but cannot be parsed must be reported as malformed and not also
        // described as missing.
        EXPECT_EQ(errors[0].find("missing prefab \"broken\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("was not loaded"), std::string::npos) << errors[1];
        EXPECT_EQ(engine->scenes.GetSceneByName("yard"), nullptr);
        // A generous limit, meant to catch a loader that keeps expanding a cycle rather than one
        // that is a little slow.
        EXPECT_LT(seconds, 5.0) << "refused at once";
    }
}

// Refused the same way when instantiated from code.
TEST_F(PrefabComposition, InstantiatingABadPrefabLogsItsProblemsOnce) {
    assets.Write("prefabs/cycle/twice.json", R"({"root": {"name": "Twice", "children": [
        {"prefab": "cycle/twice"}, {"prefab": "cycle/twice"}]}})");
    // The second round must fail exactly like the first: a failed build may not be remembered in a
    // way that silences the message or hands back a half-built object.
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine::LogCapture log;
        EXPECT_EQ(engine::SceneBuilder::InstantiatePrefab(*engine, "cycle/twice"), nullptr);
        // The prefab contains itself in two places, yet the problem is logged once. The capture is
        // new in each round, so the count does not add up over the attempts.
        EXPECT_EQ(log.Count("contains itself"), 1);
        EXPECT_EQ(engine::SceneBuilder::InstantiatePrefab(*engine, "../x"), nullptr);
        EXPECT_TRUE(log.ContainsError("\"../x\" is not a prefab name"));
    }
    // CheckPrefab returns the problems as a list, and for the same file it holds the same single
    // entry.
    EXPECT_EQ(engine::SceneBuilder::CheckPrefab(*engine, "cycle/twice").size(), 1u);
}

}  // namespace
