// Files a fuzzer made of our scenes, prefabs and designer data: each is refused with one
// clear message naming the file, at once, and the same way by the data check and the run.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/check_data.h"
#include "engine/data/resources.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/asset_name_resolver.h"
#include "support/assets_fixture.h"

namespace {

// A component with a single float and a vector of floats, so that number limits can be tried on a
// plain field and on one item of a list.
class Gauge : public engine::Behaviour {
  public:
    float reading = 0;
    glm::vec3 offset{0};
    static void Reflect(engine::Reflector<Gauge>& r) {
        r.Field("reading", &Gauge::reading).Field("offset", &Gauge::offset);
    }
};

// Designer data and no component: registered as a type and loaded by name from the resources
// folder.
struct Purse {
    int cash = 0;
    float rate = 1;
    static void Reflect(engine::Reflector<Purse>& r) {
        r.Field("cash", &Purse::cash).Field("rate", &Purse::rate);
    }
};

}  // namespace
CQ_REGISTER_COMPONENT(Gauge)
CQ_REGISTER_TYPE(Purse)

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a test cannot distort the measured
// duration.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Objects nested LEVELS deep as children.
std::string NestedChildren(int levels) {
    // Each level adds two JSON levels, an object and its list, on top of the outer two. With 127
    // levels the depth is 2 + 254 = 256, still allowed, and the text so far is 13 + 127 * 27 =
    // 3442 characters long. The next brace, at column 3443, is the one refused. With 100 levels
    // the parser is content and the limit of 64 nested objects applies instead.
    return "{\"objects\": [" + Repeat("{\"name\": \"N\", \"children\": [", levels) +
           "{\"name\": \"Leaf\"}" + Repeat("]}", levels) + "]}";
}

class FuzzedFiles : public cqtest::AssetsEngineTest {
  public:
    // Keeps the order of logging, on which the tests rely: the cause comes first, the refusal of
    // the scene second. Lines of other levels are left out and so do not count as messages.
    static std::vector<std::string> ErrorsOf(const engine::LogCapture& log) {
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log.lines)
            if (line.level == engine::LogLevel::Error)
                errors.push_back(line.text);
        return errors;
    }
    // The errors of loading scenes/yard.json as TEXT at run time.
    std::vector<std::string> RunYard(const std::string& text) {
        // The file stays on disk after this returns, so a CheckAll called next examines the same
        // text. The checks in here are EXPECT because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        assets.Write("scenes/yard.json", text);
        engine::LogCapture log;
        EXPECT_TRUE(engine->scenes.LoadScene("yard"));
        engine->Step();
        EXPECT_EQ(engine->scenes.GetSceneByName("yard"), nullptr) << "refused";
        return ErrorsOf(log);
    }
    std::vector<std::string> CheckAll() {
        return engine::CheckAllData(*engine, engine::AssetNameResolver(engine->AssetsDir()))
            .problems;
    }
};

struct Case {
    // Labels the case in failure output, in place of the scene text, which can be hundreds of
    // thousands of characters long.
    const char* what;
    std::string scene;     // the text of scenes/yard.json
    const char* fragment;  // in the one message, at run time and in the data check
};

// Each case: refused at run time with one message (followed by the refusal of the scene
// once it has been parsed), and the data check finds that same message.
TEST_F(FuzzedFiles, BadScenesAreRefusedAlikeByTheRunAndTheDataCheck) {
    // The number cases meet different limits in turn. 1e400 does not fit a double, so parsing
    // fails and only a line and column can be given; column 72 is where the number starts. 1e39
    // fits a double but not a float, whose largest value is about 3.4e38, so the field is named.
    // 2e6 fits a float but lies beyond the 100000 allowed for positions.
    const Case cases[] = {
        {"a number past a double",
         R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "reading": 1e400}]}]})",
         "yard.json: line 1, column 72: malformed JSON (number overflow parsing '1e400')"},
        {"a number past a float",
         R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "reading": 1e39}]}]})",
         "object 'A', Gauge.reading: the number 1e+39 is too large"},
        {"a vector past a float",
         R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "offset": [0, -1e300, 0]}]}]})",
         "object 'A', Gauge.offset: item 1: the number -1e+300 is too large"},
        {"a position of 1e308", R"({"objects": [{"name": "A", "position": [1e308, 0, 0]}]})",
         "object 'A', position: item 0: the number 1e+308 is too large"},
        {"a position far away", R"({"objects": [{"name": "A", "position": [0, 0, 2e6]}]})",
         "object 'A', position: position [0,0,2000000.0] is out of range (positions are at most "
         "100000 "
         "from zero)"},
        {"an absurd scale", R"({"objects": [{"name": "A", "scale": [1, 1e9, 1]}]})",
         "object 'A', scale: scale [1,1000000000.0,1] is out of range"},
        {"an absurd angle", R"({"objects": [{"name": "A", "rotation": [1e20, 0, 0]}]})",
         "object 'A', rotation: rotation [1e+20,0,0] is out of range"},
        {"children thousands deep", NestedChildren(5000),
         "yard.json: line 1, column 3443: malformed JSON (lists and objects nest more than 256 "
         "levels deep)"},
        {"children a hundred deep", NestedChildren(100),
         "yard.json: objects nest more than 64 levels deep"},
        {"lists thousands deep",
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Gauge\", \"offset\": " +
             Repeat("[", 100000) + Repeat("]", 100000) + "}]}]}",
         "lists and objects nest more than 256 levels deep"},
        {"a component type 256k long",
         R"({"objects": [{"name": "A", "components": [{"type": ")" + std::string(262144, 'Q') +
             R"("}]}]})",
         "unknown component type \"QQQQ"},
        {"a field name 256k long",
         R"({"objects": [{"name": "A", "components": [{"type": "Gauge", ")" +
             std::string(262144, 'r') + R"(": 1}]}]})",
         "... (262144 characters): unknown field of Gauge"},
        {"an id 256k long",
         R"({"objects": [{"id": ")" + std::string(262144, 'i') + R"("}, {"id": ")" +
             std::string(262144, 'i') + R"("}]})",
         "... (262144 characters)\" is used twice"},
        {"a prefab outside the assets", R"({"objects": [{"prefab": "../../../tmp/x"}]})",
         "prefab \"../../../tmp/x\" is not a prefab name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clock::time_point start = Clock::now();
        std::vector<std::string> errors = RunYard(c.scene);
        // The checks below read errors[0], so a case that gave no error is recorded as a failure
        // and skipped.
        if (errors.empty()) {
            ADD_FAILURE() << "not refused";
            continue;
        }
        // One error when the text could not be parsed, two when it could and the scene was then
        // refused.
        EXPECT_LE(errors.size(), 2u)
            << "one message (and the refusal of the scene): " << errors.front().substr(0, 300);
        if (errors.size() == 2) {
            EXPECT_NE(errors[1].find("was not loaded"), std::string::npos) << errors[1];
        }
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0].substr(0, 300);
        // A name of 262144 characters repeated in full would go far past this limit, so the
        // message has to shorten it. The fragments above show that the full length is stated in
        // its place.
        EXPECT_LT(errors[0].size(), 600u) << "long names are cut short";
        // Comparing whole lists asks for three things: the check reports the problem in the same
        // words, reports it once, and finds nothing wrong in the other files. The later "was not
        // loaded" line belongs to the run alone.
        std::vector<std::string> checked = CheckAll();
        EXPECT_EQ(checked, std::vector<std::string>{errors[0]})
            << "the data check says what the run says";
        // The time covers both the run and the data check, as the clock started before either.
        EXPECT_LT(SecondsSince(start), 3.0) << "refused at once";
    }
}

TEST_F(FuzzedFiles, BadDesignerDataAndPrefabsAreRefusedWithAMessage) {
    assets.Write("resources/Purse.json", R"({"type": "Purse", "data": {"cash": -1e400}})");
    // The opening text is 9 characters long and one level deep. Another 255 brackets reach the
    // allowed 256 levels at column 264, so the bracket at column 265 is refused.
    assets.Write("prefabs/deep.json", "{\"root\": " + Repeat("[", 300) + Repeat("]", 300) + "}");
    {
        // The four attempts share this capture, so each is checked by its own wording and not by a
        // count. The block ends it before the data check runs.
        engine::LogCapture log;
        EXPECT_EQ(engine->GetResources().Load<Purse>("Purse"), nullptr);
        EXPECT_TRUE(
            log.ContainsError("Purse.json: line 1, column 36: malformed JSON (number "
                              "overflow parsing '-1e400')"));
        EXPECT_EQ(engine::SceneBuilder::InstantiatePrefab(*engine, "deep"), nullptr);
        EXPECT_TRUE(
            log.ContainsError("deep.json: line 1, column 265: malformed JSON (lists and "
                              "objects nest more than 256 levels deep)"));
        // Taken literally this path leads back to a file that exists, and still the message is
        // about the name. Names are therefore judged by their form before any file is looked for.
        EXPECT_EQ(engine->GetResources().Load<Purse>("../resources/Purse"), nullptr);
        EXPECT_TRUE(log.ContainsError("resource \"../resources/Purse\" is not a resource name"));
        EXPECT_EQ(engine->GetResources().Load<Purse>("/tmp/Purse"), nullptr);
        EXPECT_TRUE(log.ContainsError("resource \"/tmp/Purse\" is not a resource name"));
    }
    std::vector<std::string> checked = CheckAll();
    // Only the two bad files count. The badly formed names were arguments in code, so they leave
    // no trace in the data. The size is asserted first because both entries are then read by
    // index, the prefab before the resource.
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_NE(checked[0].find("deep.json: line 1, column 265"), std::string::npos) << checked[0];
    EXPECT_NE(checked[1].find("Purse.json: line 1, column 36"), std::string::npos) << checked[1];
}

}  // namespace
