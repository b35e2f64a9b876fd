// Clip look-up, recipe files and WAV loading by asset name. WAV names come from scene
// data, so they are kept inside the assets folder (no absolute paths, no "..").
#include "engine/audio/clip_library.h"

#include <algorithm>

#include "engine/audio/sound_recipes.h"
#include "engine/audio/synthesizer.h"
#include "engine/audio/wav_file.h"
#include "engine/core/close_names.h"
#include "engine/core/format.h"
#include "engine/core/type_of.h"
#include "engine/data/json_file.h"

namespace engine {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Works on a lowered copy, so "Horn.WAV" counts as a sound file too. The unsigned char parameter
// matters because std::tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsWavName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return EndsWith(lower, ".wav");
}

// Reason the name may not be used as a path inside the assets folder, or empty.
std::string UnsafePathReason(std::string_view name) {
    // front() is undefined on an empty string, so the name must not be empty. Both callers reach
    // this only for names that end in .wav.
    if (name.front() == '/' || name.find('\\') != std::string_view::npos)
        return "sound files are named relative to the assets folder, with '/' between folders";
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is seen: for "a/" the second round starts at
    // 2, equal to the size, finds an empty part and refuses the name. For "sounds/horn.wav" the
    // parts are "sounds" and "horn.wav", and both pass.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        // When no slash is left, end is npos and the length is huge; substr cuts it to the rest of
        // the name.
        std::string_view part = name.substr(start, end - start);
        if (part == ".." || part.empty())
            return "the name must stay inside the assets folder (no '..' or empty parts)";
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return {};
}

}  // namespace

ClipLibrary::ClipLibrary(int sampleRate, std::string assetsDir)
    : _sampleRate(sampleRate), _assetsDir(std::move(assetsDir)) {
    // These recipes go in without CheckRecipe. emplace keeps the first entry, so a name repeated
    // in the built-in list would be ignored.
    for (const auto& [name, recipe] : BuiltInSoundRecipes())
        _recipes.emplace(name, recipe);
}

// Tries the cache, then the WAV loader, then the recipes. Only successes are cached, so a failed
// name is tried afresh on the next call, and callers asking for the same name share one clip until
// its recipe is replaced. The error text is written only on failure and may be null.
AudioClipPtr ClipLibrary::Get(std::string_view name, std::string* error) {
    auto cached = _clips.find(name);
    if (cached != _clips.end())
        return cached->second;
    if (name.empty()) {
        if (error != nullptr)
            *error = "no sound named: give a recipe name or a .wav file under the assets folder";
        return nullptr;
    }
    if (IsWavName(name))
        return LoadFile(name, error);

    auto recipe = _recipes.find(name);
    if (recipe == _recipes.end()) {
        if (error != nullptr)
            *error = UnknownRecipe(name);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    std::vector<std::string> problems;
    if (!Synthesize(recipe->first, recipe->second, _sampleRate, clip.get(), &problems)) {
        if (error != nullptr)
            *error = problems.empty() ? "recipe failed" : problems.front();
        return nullptr;
    }
    _clips.emplace(std::string(name), clip);
    return clip;
}

std::string ClipLibrary::UnknownRecipe(std::string_view name) const {
    std::string hint = CloseNamesText(name, RecipeNames());
    return Format(
        "unknown sound '{0}'{1}; a sound is a recipe name or a .wav file under the assets "
        "folder",
        name, hint.empty() ? "" : " (did you mean: " + hint + "?)");
}

// Follows the same order as Get without making a clip. For a WAV name it checks the path and that
// the file exists, not its contents, so Get can still fail on a file that LoadWav rejects.
std::string ClipLibrary::Problem(std::string_view name) const {
    if (name.empty() || _clips.find(name) != _clips.end())
        return {};
    if (!IsWavName(name))
        return _recipes.find(name) != _recipes.end() ? std::string() : UnknownRecipe(name);
    std::string unsafe = UnsafePathReason(name);
    if (!unsafe.empty())
        return Format("cannot load the sound '{0}': {1}", name, unsafe);
    std::string path = _assetsDir + "/" + std::string(name);
    if (!FileExists(path))
        return Format(
            "no sound file '{0}' (expected the file {1}); add the WAV file or name a "
            "sound recipe",
            name, path);
    return {};
}

AudioClipPtr ClipLibrary::LoadFile(std::string_view name, std::string* error) {
    std::string unsafe = UnsafePathReason(name);
    if (!unsafe.empty()) {
        if (error != nullptr)
            *error = Format("cannot load the sound '{0}': {1}", name, unsafe);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    if (!LoadWav(_assetsDir + "/" + std::string(name), clip.get(), error))
        return nullptr;
    // The clip is named by its asset name, not by the full path, and cached under that same name.
    // A failed load returns before this point and leaves no entry.
    clip->name = std::string(name);
    _clips.emplace(std::string(name), clip);
    return clip;
}

bool ClipLibrary::SetRecipe(const std::string& name, const SynthRecipe& recipe,
                            std::vector<std::string>* problems) {
    std::vector<std::string> found = CheckRecipe(recipe, _sampleRate);
    // Get sends names ending in .wav to the file loader before it looks at recipes, so a recipe
    // under such a name could never be reached.
    if (name.empty() || IsWavName(name))
        found.push_back("a recipe name must be non-empty and must not end in .wav");
    if (!found.empty()) {
        if (problems != nullptr)
            for (const std::string& problem : found)
                problems->push_back(Format("sound recipe '{0}': {1}", name, problem));
        return false;
    }
    _recipes[name] = recipe;
    // Without this, Get would keep returning the clip made from the old recipe. Erasing drops just
    // the library's reference; the new clip is made on the next Get.
    _clips.erase(name);
    return true;
}

bool ClipLibrary::LoadRecipeFile(const std::string& path, std::vector<std::string>* problems) {
    std::vector<std::string> found;
    Json json;
    std::string error;
    if (!ReadJsonFile(path, json, &error)) {
        found.push_back(error);
    } else if (!json.is_object() || !json.contains("recipes") || !json["recipes"].is_object()) {
        found.push_back(path + ": expected {\"recipes\": {\"name\": recipe, ...}}");
    }
    // Recipes are gathered here first and reach _recipes only after the whole file has passed, so
    // one bad entry leaves the library as it was.
    std::vector<std::pair<std::string, SynthRecipe>> loaded;
    if (found.empty()) {
        for (const auto& [name, value] : json["recipes"].items()) {
            LoadContext context;
            context.file = path;
            SynthRecipe recipe;
            FieldCodec<SynthRecipe>::Load(recipe, value, context, "recipes." + name);
            for (const std::string& problem : context.Errors())
                found.push_back(problem);
            // A recipe whose fields did not load is not worth range checks. The loop goes on to
            // the next entry, so one run reports the problems of the whole file.
            if (context.HasErrors())
                continue;
            for (const std::string& problem : CheckRecipe(recipe, _sampleRate))
                found.push_back(Format("{0}: sound recipe '{1}': {2}", path, name, problem));
            loaded.emplace_back(name, std::move(recipe));
        }
    }
    if (!found.empty()) {
        if (problems != nullptr)
            problems->insert(problems->end(), found.begin(), found.end());
        return false;
    }
    for (auto& [name, recipe] : loaded) {
        _recipes[name] = std::move(recipe);
        _clips.erase(name);
    }
    return true;
}

// The pointer refers into the map. Adding other recipes leaves it valid, as std::map nodes do not
// move, but replacing this recipe changes what it points at.
const SynthRecipe* ClipLibrary::FindRecipe(std::string_view name) const {
    auto it = _recipes.find(name);
    return it != _recipes.end() ? &it->second : nullptr;
}

std::vector<std::string> ClipLibrary::RecipeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : _recipes)
        names.push_back(name);
    return names;
}

}  // namespace engine
