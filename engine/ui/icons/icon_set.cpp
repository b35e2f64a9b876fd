// Icon look-up with rasterise-on-first-use.
#include "engine/ui/icons/icon_set.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/core/close_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/icons/icon_canvas.h"
#include "engine/ui/icons/icon_recipes.h"

namespace engine {

namespace {

// Turns icon names into finished images, drawing each at the set's scale and keeping it in
// _images. Find tries that cache, then the recipes, and draws on a miss; Rasterise fills the same
// cache ahead of time on several threads. Both draw through Draw, which reads only the recipe and
// _scale, so parallel calls share no changing state of the set.
const icons::IconRecipe* FindRecipe(std::string_view name) {
    for (const icons::IconRecipe& recipe : icons::AllIconRecipes())
        if (recipe.name == name)
            return &recipe;
    return nullptr;
}

// Rounds to the nearest pixel, halves away from zero: 5 at scale 1.5 is 7.5 and gives 8.
int Scaled(int pixels, float scale) {
    return static_cast<int>(std::lround(static_cast<float>(pixels) * scale));
}

}  // namespace

IconSet::IconSet(float scale) : _scale(scale) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(scale > 0 && scale <= kMaxScale)) {
        Debug::LogError(Format("IconSet: scale {0} must be above 0 and at most {1}; using 1", scale,
                               kMaxScale));
        _scale = 1;
    }
}

const SpriteImage* IconSet::Find(std::string_view name, std::string* error) {
    auto cached = _images.find(name);
    if (cached != _images.end())
        return &cached->second;
    const icons::IconRecipe* recipe = FindRecipe(name);
    if (recipe == nullptr) {
        if (error != nullptr) {
            std::string hint = CloseNamesText(name, Names(), 6);
            *error = Format("unknown icon '{0}'{1}", name,
                            hint.empty() ? "; see IconSet::Names() for the list"
                                         : " (did you mean: " + hint + "?)");
        }
        return nullptr;
    }
    // A map never moves its entries when others are added, so the pointer returned here outlives
    // later calls that draw more icons.
    auto [it, added] = _images.emplace(std::string(name), Draw(*recipe));
    return &it->second;
}

void IconSet::Rasterise(const std::vector<std::string>& names) {
    std::vector<const icons::IconRecipe*> wanted;
    for (const std::string& name : names) {
        const icons::IconRecipe* recipe = FindRecipe(name);
        // Recipes all live in one list, so comparing addresses is enough to drop a name given
        // twice.
        if (recipe != nullptr && _images.find(name) == _images.end() &&
            std::find(wanted.begin(), wanted.end(), recipe) == wanted.end()) {
            wanted.push_back(recipe);
        }
    }
    if (wanted.empty())
        return;
    // Recipes are plain functions drawing into their own canvas, so any number can run at
    // once; each helper takes the next icon not yet taken.
    std::vector<SpriteImage> drawn(wanted.size());
    // Each next++ hands out an index once, so no two threads write the same element of drawn, and
    // its size is fixed beforehand.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < wanted.size(); i = next++)
            drawn[i] = Draw(*wanted[i]);
    };
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // One less because the calling thread draws too: 20 icons on 4 cores start 3 helpers, a single
    // icon none. The early return above keeps this from going below zero.
    size_t helpers = std::min<size_t>({wanted.size(), hardware, kMaxHelperThreads}) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    // The helpers use this function's locals by reference, so they must end before the results are
    // moved out.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < wanted.size(); ++i)
        _images.emplace(wanted[i]->name, std::move(drawn[i]));
}

SpriteImage IconSet::Draw(const icons::IconRecipe& recipe) const {
    int width = Scaled(recipe.width, _scale);
    int height = Scaled(recipe.height, _scale);
    // The scale comes from the rounded height, so the canvas is 100 units tall: 256 pixels give
    // 2.56 per unit.
    icons::IconCanvas canvas(width, height, static_cast<float>(height) / 100.0f);
    recipe.draw(canvas);
    SliceBorders border{Scaled(recipe.border.left, _scale), Scaled(recipe.border.bottom, _scale),
                        Scaled(recipe.border.right, _scale), Scaled(recipe.border.top, _scale)};
    return canvas.Finish(border);
}

bool IconSet::Has(std::string_view name) const {
    return FindRecipe(name) != nullptr;
}

std::vector<std::string> IconSet::Names() const {
    std::vector<std::string> names;
    for (const icons::IconRecipe& recipe : icons::AllIconRecipes())
        names.push_back(recipe.name);
    return names;
}

}  // namespace engine
