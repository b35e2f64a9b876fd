// The sprite catalogue: named sprites with stable addresses.
#include "engine/ui/sprite.h"

#include <algorithm>
#include <vector>

namespace engine {

// Stores sprites by name in a std::map, whose nodes stay put, so a sprite's address holds while
// others come and go. Get answers from the map first and turns to the source only for a missing
// name, after handing it the names Expect has gathered. _version ties this together: adding,
// removing or changing the source bumps it, which also makes remembered refusals out of date.
const UiSprite& SpriteCatalog::Add(UiSprite sprite) {
    ++_version;
    std::string name = sprite.name;
    auto [it, added] = _sprites.insert_or_assign(std::move(name), std::move(sprite));
    return it->second;
}

void SpriteCatalog::Remove(std::string_view name) {
    auto it = _sprites.find(name);
    if (it != _sprites.end()) {
        _sprites.erase(it);
        ++_version;
    }
}

const UiSprite* SpriteCatalog::Find(std::string_view name) const {
    auto it = _sprites.find(name);
    return it != _sprites.end() ? &it->second : nullptr;
}

const UiSprite* SpriteCatalog::Get(std::string_view name) {
    if (const UiSprite* known = Find(name))
        return known;
    if (_source == nullptr)
        return nullptr;
    // A refusal counts only at the version it was stored with: refused at 7, a name is asked for
    // again once an Add makes it 8.
    if (auto it = _refused.find(name); it != _refused.end() && it->second == _version)
        return nullptr;
    if (!_expected.empty()) {
        _source->Prepare(_expected);
        _expected.clear();
    }
    if (const UiSprite* made = _source->Provide(*this, name))
        return made;
    // Stamped after Provide has run, so sprites it added on the way do not void the refusal.
    _refused.insert_or_assign(std::string(name), _version);
    return nullptr;
}

void SpriteCatalog::Expect(std::string_view name) {
    if (name.empty() || _source == nullptr || Find(name) != nullptr)
        return;
    if (std::find(_expected.begin(), _expected.end(), name) == _expected.end())
        _expected.emplace_back(name);
}

void SpriteCatalog::SetSource(SpriteSource* source) {
    _source = source;
    ++_version;
}

std::string SpriteCatalog::Suggest(std::string_view name) const {
    // Names sharing the longest prefix with NAME, at most three.
    std::vector<std::pair<size_t, const std::string*>> scored;
    for (const auto& [key, sprite] : _sprites) {
        size_t common = 0;
        while (common < key.size() && common < name.size() && key[common] == name[common])
            ++common;
        scored.emplace_back(common, &key);
    }
    // The stable sort leaves equal prefixes in the map's name order.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string out;
    for (size_t i = 0; i < scored.size() && i < 3; ++i)
        out += (i == 0 ? "" : ", ") + *scored[i].second;
    return out;
}

}  // namespace engine
