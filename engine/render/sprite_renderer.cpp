// SpriteRenderer component: one quad per sprite per frame.
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/asset_name_check.h"
#include "engine/render/render_module.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Turns a named sprite into a world-space quad in a draw list. Awake fetches the render module,
// which OnEnable and OnDisable use without a null check, so it has to run first. AppendGeometry
// takes the sprite from GetSprite and the extent from WorldSize, then applies the object's scale,
// rotation and position. GetSprite caches its lookup, so the per-frame path normally costs a name
// and version comparison.
CQ_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Reflect(Reflector<SpriteRenderer>& r) {
    r.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("billboard", &SpriteRenderer::billboard)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("material", &SpriteRenderer::material)
        .CheckNames([](const SpriteRenderer& s, const AssetNameCheck& names, FieldProblems& p) {
            p.AddIfAny("sprite", names.Sprite(s.sprite));
        });
}

void SpriteRenderer::Awake() {
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    if (!material.IsEmpty()) {
        _module->Assets().Resolve(material, GetEngine().GetResources(), nullptr,
                                  "SpriteRenderer on '" + gameObject->Path() + "'");
    }
    // The negated test also catches NaN, which "pixelsPerUnit <= 0" would let through. WorldSize
    // repeats it and falls back to 1x1.
    if (!(pixelsPerUnit > 0)) {
        Debug::LogError(
            Format("SpriteRenderer on '{0}': pixelsPerUnit {1} must be above 0; "
                   "drawing it 1 metre wide",
                   gameObject->Path(), pixelsPerUnit));
    }
    if (sprite.empty()) {
        Debug::LogError(
            Format("SpriteRenderer on '{0}' has no sprite; it draws nothing until "
                   "one is set",
                   gameObject->Path()));
    }
}

void SpriteRenderer::OnEnable() {
    _module->Register(*this);
}
void SpriteRenderer::OnDisable() {
    _module->Unregister(*this);
}

const UiSprite* SpriteRenderer::GetSprite() {
    if (_module == nullptr || sprite.empty())
        return nullptr;
    const SpriteCatalog& catalog = UiSystem::Of(GetEngine()).sprites;
    // A changed name or a new catalogue version forces a fresh lookup, so the pointer is not kept
    // across catalogue changes. A null result is not cached either: the next call looks again.
    if (_resolved == nullptr || _resolvedName != sprite || _catalogVersion != catalog.Version()) {
        _resolved = _module->Assets().GetSprite(sprite);
        _resolvedName = sprite;
        _catalogVersion = catalog.Version();
    }
    return _resolved;
}

glm::vec2 SpriteRenderer::WorldSize() {
    // Both components must be positive for the override to count; a size of 2, 0 still takes its
    // extent from the sprite.
    if (size.x > 0 && size.y > 0)
        return size;
    const UiSprite* s = GetSprite();
    if (s == nullptr || !(pixelsPerUnit > 0) || !(s->size.x > 0 && s->size.y > 0)) {
        return {1, 1};
    }
    // A 64x32 pixel sprite at 100 pixels per unit measures 0.64 by 0.32 metres.
    return s->size / pixelsPerUnit;
}

void SpriteRenderer::AppendGeometry(const glm::quat& cameraRotation, DrawList& list) {
    const UiSprite* s = GetSprite();
    if (s == nullptr)
        return;
    Material* drawWith = material.Get();
    if (drawWith == nullptr)
        drawWith = &_module->SpriteMaterial(RenderAssets::TextureOf(*s));
    glm::vec2 extent = WorldSize();
    glm::vec3 scale = transform->LossyScale();
    // A billboard ignores the object's own rotation but keeps its scale and position.
    glm::quat rotation = billboard ? cameraRotation : transform->Rotation();
    // right and up are whole edges of the quad, not unit vectors. With a width of 2 and pivot.x of
    // 0.5, the origin corner lies 1 unit to the left of the object.
    glm::vec3 right = rotation * glm::vec3(1, 0, 0) * (extent.x * scale.x);
    glm::vec3 up = rotation * glm::vec3(0, 1, 0) * (extent.y * scale.y);
    // The normal is the rotation's -Z, so a billboard faces back towards a camera that looks along
    // +Z.
    glm::vec3 facing = -(rotation * glm::vec3(0, 0, 1));
    // The pivot (0..1 across the sprite) sits on the object's position.
    glm::vec3 origin = transform->Position() - right * pivot.x - up * pivot.y;
    glm::vec4 uv = s->uv;
    // Flipping swaps texture coordinates rather than corners, which leaves the winding and the
    // pivot unchanged.
    float u0 = flipX ? uv.z : uv.x, u1 = flipX ? uv.x : uv.z;
    float vTop = flipY ? uv.w : uv.y, vBottom = flipY ? uv.y : uv.w;
    glm::u8vec4 tint = PackColor(color);
    uint32_t* indices = nullptr;
    uint32_t base = 0;
    // The point passed last is the quad's centre, whatever the pivot. The corners are then written
    // bottom left, bottom right, top right, top left.
    DynamicVertex* v =
        list.AddDynamic(*drawWith, 4, 6, &indices, &base, origin + (right + up) * 0.5f);
    // Texture rows run top down; vertex coordinates have v up (as meshes do).
    v[0] = {origin, facing, {u0, 1 - vBottom}, tint};
    // With uv 0, 0, 1, 1 and no flip, the bottom edge gets v = 0 and the top edge v = 1.
    v[1] = {origin + right, facing, {u1, 1 - vBottom}, tint};
    v[2] = {origin + right + up, facing, {u1, 1 - vTop}, tint};
    v[3] = {origin + up, facing, {u0, 1 - vTop}, tint};
    // The two triangles share the diagonal from corner 0 to corner 2. Adding base makes the
    // indices point at this quad's own vertices.
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::copy(quad, quad + 6, indices);
}

}  // namespace engine
