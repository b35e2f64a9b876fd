/*
 * Builds prefab templates on demand and keeps them by name for as long as their files stay
 * unchanged. Get first refuses a prefab that is already being built, then tries the cache, then
 * goes through Build, which hands the work to SceneBuilder. The _building stack, shared by cached
 * and uncached builds, holds the names under construction and serves both the cycle check and the
 * depth limit.
 */
#include "engine/data/prefab_library.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"

namespace engine {

PrefabLibrary::Template::~Template() {
    if (holder == nullptr || engine == nullptr)
        return;
    // Relies on DestroyImmediate taking the object out of Roots, which is read again on each turn.
    while (!holder->Roots().empty())
        engine->DestroyImmediate(*holder->Roots().back());
}

PrefabLibrary::~PrefabLibrary() {
    // Runs the template destructors while the library's other members still exist; they destroy
    // objects through the engine, so it must still be alive here.
    _templates.clear();
}

bool PrefabLibrary::IsPrefabName(std::string_view name) {
    // Folders such as "ui/button" pass; "/a" and "a/../b" do not. Two dots are refused anywhere,
    // so "a..b" fails too.
    return !name.empty() && name.front() != '/' && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

PrefabLibrary::FileStamp PrefabLibrary::Stamp(const std::string& path) {
    FileStamp stamp;
    stamp.path = path;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // Whole nanoseconds: 2 s and 5 ns give 2000000005, so edits within the same second can
        // still differ.
        stamp.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                         static_cast<long long>(info.st_mtim.tv_nsec);
        stamp.size = static_cast<long long>(info.st_size);
    }
    return stamp;
}

std::vector<PrefabLibrary::FileStamp> PrefabLibrary::EachFileOnce(std::vector<FileStamp> files) {
    // Brings equal paths together; being stable, it keeps the first stamp taken of each path in
    // front.
    std::stable_sort(files.begin(), files.end(),
                     [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
    std::vector<FileStamp> once;
    once.reserve(files.size());
    for (FileStamp& file : files) {
        if (!once.empty() && once.back().path == file.path) {
            // Two different stamps mean the file changed during the build. The impossible size
            // makes IsCurrent fail, so the next Get builds again.
            if (once.back().modified != file.modified || once.back().size != file.size)
                once.back().size = -2;  // no file on disk has this size
            continue;
        }
        once.push_back(std::move(file));
    }
    return once;
}

bool PrefabLibrary::IsCurrent(const Template& prefab) const {
    for (const FileStamp& file : prefab.files) {
        FileStamp now = Stamp(file.path);
        if (now.modified != file.modified || now.size != file.size)
            return false;
    }
    return true;
}

const PrefabLibrary::Template* PrefabLibrary::Get(std::string_view name, std::string* problem) {
    // Before the cache: while a prefab is being built, its old template must not stand in
    // for it.
    if (std::find(_building.begin(), _building.end(), name) != _building.end()) {
        std::string chain;
        auto start = std::find(_building.begin(), _building.end(), name);
        // Starts at the repeated name, not at the outermost prefab: with a, b, c being built,
        // asking for b gives "b -> c -> b".
        for (auto it = start; it != _building.end(); ++it)
            chain += *it + " -> ";
        *problem = "contains itself (" + chain + std::string(name) +
                   "); a prefab cannot hold an instance of itself";
        return nullptr;
    }
    auto cached = _templates.find(name);
    if (cached != _templates.end() && IsCurrent(*cached->second))
        return cached->second.get();
    std::unique_ptr<Template> built = Build(name, nullptr, problem);
    if (built == nullptr)
        return nullptr;
    // Nothing copies from an older template any more: it goes now.
    std::unique_ptr<Template>& slot = _templates[std::string(name)];
    // Destroys the old template, so pointers from earlier Get calls for this name end here. A
    // failed build returns before this and leaves the old one stored.
    slot = std::move(built);
    return slot.get();
}

std::unique_ptr<PrefabLibrary::Template> PrefabLibrary::BuildUncached(std::string_view name,
                                                                      const AssetNameCheck* names,
                                                                      std::string* problem) {
    return Build(name, names, problem);
}

std::unique_ptr<PrefabLibrary::Template> PrefabLibrary::Build(std::string_view name,
                                                              const AssetNameCheck* names,
                                                              std::string* problem) {
    // Tested before the push, so the stack never holds more than kMaxPrefabDepth names.
    if (_building.size() >= static_cast<size_t>(SceneBuilder::kMaxPrefabDepth)) {
        *problem = "is inside more than " + std::to_string(SceneBuilder::kMaxPrefabDepth) +
                   " prefabs nested in each other";
        return nullptr;
    }
    _building.emplace_back(name);
    std::unique_ptr<Template> built = SceneBuilder::BuildTemplate(GetEngine(), name, names);
    _building.pop_back();
    return built;
}

}  // namespace engine
