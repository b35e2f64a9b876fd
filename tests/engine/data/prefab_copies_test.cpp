// An instance of a prefab is a copy of its one build: for every shipped prefab, the copy
// holds what a build straight from the file holds, field by field.
#include <gtest/gtest.h>

#include <algorithm>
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

// Every instantiation checks the files a prefab was built from; each once, however many
// times the prefab holds another (four wheels, two headlamps).
TEST(PrefabCopies, APrefabChecksEachOfItsFilesOnce) {
    engine::Engine engine;
    auto& library = engine.GetOrAddModule<engine::PrefabLibrary>();
    std::string problem;
    const engine::PrefabLibrary::Template* truck = library.Get("trucks/truck_5", &problem);
    ASSERT_NE(truck, nullptr) << problem;
    std::vector<std::string> paths;
    for (const engine::PrefabLibrary::FileStamp& file : truck->files)
        paths.push_back(file.path.substr(file.path.find("/prefabs/") + 9));
    std::vector<std::string> once = paths;
    std::sort(once.begin(), once.end());
    once.erase(std::unique(once.begin(), once.end()), once.end());
    EXPECT_EQ(paths.size(), once.size()) << "a file listed twice";
    for (const char* file : {"trucks/truck_5.json", "trucks/truck_base.json"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), file), paths.end())
            << file << " (an edit to it must be seen)";

    // A file that changed between two reads of one build keeps a stamp no file matches.
    auto merged = engine::PrefabLibrary::EachFileOnce(
        {{truck->path, 1, 10}, {truck->path, 1, 10}, {truck->path, 2, 10}});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_NE(merged[0].size, engine::PrefabLibrary::Stamp(truck->path).size);
    EXPECT_LT(merged[0].size, -1);
}

}  // namespace
