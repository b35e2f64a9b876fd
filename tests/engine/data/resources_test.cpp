// Named data assets loaded once by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "support/temp_assets.h"

namespace {

// Loads JSON files by name into reflected types and checks what the caller gets back. A good file
// yields one object that later loads return again, with any change made to it; a bad one yields
// null and a logged error. Each test has its own asset folder and engine, and both types are
// registered so that a file can declare either by name.
struct Tuning {
    float topSpeed = 10;
    std::vector<int> prices;
    static void Reflect(engine::Reflector<Tuning>& r) {
        r.Field("topSpeed", &Tuning::topSpeed).Field("prices", &Tuning::prices);
    }
};
// A second registered type, so that a valid file can hold something other than the Tuning being
// asked for.
struct Other {
    int x = 0;
    static void Reflect(engine::Reflector<Other>& r) { r.Field("x", &Other::x); }
};
}  // namespace
CQ_REGISTER_TYPE(Tuning)
CQ_REGISTER_TYPE(Other)

namespace {

class ResourcesTest : public ::testing::Test {
  public:
    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // first, while the asset folder's object still exists.
    cqtest::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    void SetUp() override {
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine = std::make_unique<engine::Engine>(settings);
    }
};

TEST_F(ResourcesTest, LoadsOnceAndKeepsTheSameObject) {
    assets.Write("resources/Tuning.json",
                 R"({"type": "Tuning", "data": {"topSpeed": 22.5, "prices": [1, 2]}})");
    Tuning* first = engine->GetResources().Load<Tuning>("Tuning");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->topSpeed, 22.5f);
    EXPECT_EQ(first->prices, (std::vector<int>{1, 2}));
    // The value differs from the 22.5 in the file, so a later load that read the file again would
    // be caught.
    first->topSpeed = 5;  // callers may keep run-time caches in it
    EXPECT_EQ(engine->GetResources().Load<Tuning>("Tuning"), first);
    EXPECT_FLOAT_EQ(engine->GetResources().Load<Tuning>("Tuning")->topSpeed, 5);
}

TEST_F(ResourcesTest, ProblemsAreLoggedAndGiveNull) {
    struct Case {
        const char* file;  // nullptr: no file at all
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "resource 'Tuning' not found: expected the file"},
        {R"({"type": "Tuning", "data": {"topSpeed": "fast"}})",
         "Tuning.topSpeed: expected a number"},
        {R"({"type": "Other", "data": {"x": 1}})", "holds a Other, but a Tuning was asked for"},
        {R"({"type": "Tuning"})", "a resource file is {\"type\": \"TypeName\", \"data\": {...}}"},
        {R"({"type": "Tuning", "data": {"topSpeed": 1,}})", "malformed JSON"},
        {R"({"type": "Tuning", "data": {"speed": 1}})", "unknown field of Tuning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Clears the name and then the file, so neither an earlier result nor an earlier file can
        // answer for this case.
        engine->GetResources().Unload("Tuning");
        // Removing a file that does not exist is no error here; it just returns false, as on the
        // first turn.
        std::filesystem::remove(assets.Dir() + "/resources/Tuning.json");
        if (c.file != nullptr)
            assets.Write("resources/Tuning.json", c.file);
        engine::LogCapture log;
        EXPECT_EQ(engine->GetResources().Load<Tuning>("Tuning"), nullptr);
        EXPECT_TRUE(log.ContainsError(c.error)) << (log.lines.empty() ? "" : log.lines[0].text);
        // The data check reads a file as the type it declares, so only a wrong request passes it.
        bool wrongTypeOnly = std::string(c.error).find("was asked for") != std::string::npos;
        // The file that holds an Other is valid by itself, so Check reports nothing although
        // Load<Tuning> refuses it. For the other cases Check must report a problem too.
        EXPECT_EQ(engine->GetResources().Check("Tuning").empty(), wrongTypeOnly);
    }
}

}  // namespace
