// Sprites: named pictures the UI draws. The icon set and loaded images put them into the
// UI system's catalogue; images name them ("sprite": "button_frame"). A name the
// catalogue lacks is asked of its source (the render layer installs one that draws the
// icon of that name, or loads the PNG file), which adds it. Images tell the catalogue the
// name they will ask for when they wake, so the first ask makes every such sprite in one
// batch (the icon source draws a batch on several threads).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct UiSprite {
    std::string name;
    glm::vec2 size{0};              // pixels of the picture: the native size of an image
    glm::vec4 border{0};            // nine-slice borders in pixels: left, bottom, right, top
    glm::vec4 uv{0, 0, 1, 1};       // u0, v0 (top), u1, v1 (bottom) within the texture
    const void* texture = nullptr;  // the renderer's texture; null draws flat colour
};

struct UiSprite;

class SpriteSource {
  public:
    virtual ~SpriteSource() = default;
    // Makes the sprite NAME and adds it to CATALOG; nullptr when there is none.
    virtual const UiSprite* Provide(class SpriteCatalog& catalog, std::string_view name) = 0;
    // NAMES will be asked for soon: a source may make them ahead, together.
    virtual void Prepare(const std::vector<std::string>& /*names*/) {}
};

class SpriteCatalog {
  public:
    // Adds or replaces the sprite under its name. Pointers from Find stay valid until the
    // sprite is removed.
    const UiSprite& Add(UiSprite sprite);
    void Remove(std::string_view name);
    const UiSprite* Find(std::string_view name) const;
    // Find, else the source's sprite (asked once per name; a refusal is remembered until
    // the catalogue or the source changes). The first ask the catalogue cannot answer
    // hands every expected name to the source's Prepare first.
    const UiSprite* Get(std::string_view name);
    // NAME will be asked for (an image woke up with it).
    void Expect(std::string_view name);
    void SetSource(SpriteSource* source);  // not owned
    SpriteSource* Source() const { return _source; }
    size_t Count() const { return _sprites.size(); }
    // A few known names near NAME, for error messages.
    std::string Suggest(std::string_view name) const;
    // Bumped on every change, so images re-resolve their sprite.
    int Version() const { return _version; }

  private:
    std::map<std::string, UiSprite, std::less<>> _sprites;
    std::map<std::string, int, std::less<>> _refused;  // name -> version it was refused at
    std::vector<std::string> _expected;
    SpriteSource* _source = nullptr;
    int _version = 0;
};

}  // namespace engine
