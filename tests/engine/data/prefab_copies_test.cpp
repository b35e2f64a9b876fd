// An instance of a prefab is a copy of its one build: for every shipped prefab, the copy
// holds what a build straight from the file holds, field by field.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/object_copy.h"
#include "engine/data/dump.h"
#include "engine/data/json_file.h"
#include "engine/data/prefab_library.h"

namespace {

engine::Json DumpTree(const engine::GameObject& object) {
    engine::Json out = engine::Json::array();
    auto walk = [&](auto& self, const engine::GameObject& at) -> void {
        out.push_back(engine::DumpObject(at));
        for (const auto& child : at.Children())
            self(self, *child);
    };
    walk(walk, object);
    return out;
}

TEST(PrefabCopies, EveryShippedPrefabCopiesAsItBuilds) {
    engine::Engine engine;
    auto& library = engine.GetOrAddModule<engine::PrefabLibrary>();
    std::vector<std::string> names = engine::FilesBelow(engine.AssetsDir() + "/prefabs", ".json");
    ASSERT_FALSE(names.empty());
    for (std::string name : names) {
        name.resize(name.size() - 5);
        SCOPED_TRACE(name);
        std::string problem;
        auto built = library.BuildUncached(name, nullptr, &problem);
        ASSERT_NE(built, nullptr) << problem;
        ASSERT_NE(built->root, nullptr) << (built->errors.empty() ? "" : built->errors.front());
        const engine::PrefabLibrary::Template* cached = library.Get(name, &problem);
        ASSERT_NE(cached, nullptr);
        engine::Scene holder("copy");
        engine::CloneContext copies;
        engine::GameObject* copy =
            engine::CopyObjectTree(engine, *cached->root, nullptr, &holder, copies);
        EXPECT_EQ(DumpTree(*copy).dump(1), DumpTree(*built->root).dump(1));
        engine.DestroyImmediate(*copy);
    }
}

}  // namespace
