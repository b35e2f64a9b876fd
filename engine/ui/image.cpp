// Image: sprite lookup and the draw commands of each image type.
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Turns an image's settings into at most one draw command. Draw first calls Resolve, which looks
// the sprite name up in the UI system's catalogue and caches the pointer, then picks a radial
// fill, a straight fill, or a plain or sliced rectangle. HasBorders reads that cached pointer, so
// it is only meaningful after Resolve. A missing sprite leaves the pointer null, and the same
// paths then draw flat colour.
CQ_REGISTER_COMPONENT(Image)

float Image::FillAmount() const {
    // Clamped on reading too, because reflection writes _fillAmount directly, without
    // SetFillAmount.
    return std::clamp(_fillAmount, 0.0f, 1.0f);
}

void Image::SetFillAmount(float value) {
    // NaN would slip through clamp; treat it as empty.
    _fillAmount = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void Image::Awake() {
    Graphic::Awake();
    // Covers a name that was set before the image had a game object, when SetSprite could not
    // reach the UI system.
    UiSystem::Of(GetEngine()).sprites.Expect(_sprite);
}

void Image::SetSprite(std::string_view name) {
    if (_sprite != name) {
        _sprite = name;
        // A new name may be reported again if it is missing too.
        _reportedMissing = false;
        if (gameObject != nullptr)
            UiSystem::Of(GetEngine()).sprites.Expect(_sprite);
    }
}

void Image::Resolve(UiSystem& ui) {
    // The cached pointer is reused only while both the name and the catalogue version are
    // unchanged, so any change to the catalogue forces a fresh lookup.
    if (_catalogVersion == ui.sprites.Version() && _resolvedName == _sprite)
        return;
    _resolvedName = _sprite;
    _resolved = _sprite.empty() ? nullptr : ui.sprites.Get(_sprite);
    _catalogVersion = ui.sprites.Version();  // after Get: a sprite it made bumps the version
    // Draw comes through here repeatedly, so the flag limits the error to once per name, even when
    // the catalogue version changes. An empty name asks for flat colour and is no error.
    if (_resolved == nullptr && !_sprite.empty() && !_reportedMissing) {
        _reportedMissing = true;
        std::string near = ui.sprites.Suggest(_sprite);
        Debug::LogError("Image on '" + gameObject->Path() + "': no sprite named '" + _sprite +
                        "'; it draws as flat colour" +
                        (near.empty() ? " (no sprites are loaded)" : " (known: " + near + ")"));
    }
}

const UiSprite* Image::GetSprite() {
    Resolve(UiSystem::Of(GetEngine()));
    return _resolved;
}

void Image::SetNativeSize() {
    const UiSprite* sprite = GetSprite();
    RectTransform* rect = RectOf(*gameObject);
    if (sprite == nullptr || rect == nullptr)
        return;
    // Bringing the anchors together stops the rectangle stretching with its parent, so sizeDelta
    // alone sets its size.
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = sprite->size;
}

glm::vec2 Image::PreferredSize(UiSystem& ui, float) {
    Resolve(ui);
    return _resolved != nullptr ? _resolved->size : glm::vec2(-1);
}

bool Image::HasBorders() const {
    if (_resolved == nullptr)
        return false;
    const glm::vec4& b = _resolved->border;
    return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

void Image::Draw(GraphicDraw& draw) {
    Resolve(draw.ui);
    glm::vec4 drawColor = DrawColor(draw.alpha);
    // Checked after Resolve, so a missing sprite is reported even while the image is fully
    // transparent.
    if (drawColor.a <= 0)
        return;
    const glm::vec4 uv = _resolved != nullptr ? _resolved->uv : glm::vec4(0, 0, 1, 1);
    UiRect rect = draw.rect;

    if (type == ImageType::Filled) {
        FillSettings fill{fillMethod, fillOrigin, fillClockwise, FillAmount()};
        if (fill.amount <= 0)
            return;
        if (fillMethod == FillMethod::Radial360) {
            UiVertex vertices[kMaxRadialVertices];
            // The picture coordinates go into the vertices here, which is why this command sets no
            // uv of its own.
            int count = RadialFill(rect, uv, fill, vertices);
            if (count == 0)
                return;
            UiDrawCommand& c = draw.list.Add(UiDrawKind::Triangles);
            c.firstVertex = draw.list.AddVertices(vertices, static_cast<uint32_t>(count));
            c.vertexCount = static_cast<uint32_t>(count);
            c.transform = draw.toScreen;
            c.rect = rect;
            c.color = drawColor;
            c.sprite = _resolved;
            return;
        }
        UiRect shown;
        glm::vec4 shownUv;
        LinearFill(rect, uv, fill, &shown, &shownUv);
        const bool slicedFill = fillSliced && HasBorders();
        UiDrawCommand& c = draw.list.Add(slicedFill ? UiDrawKind::Sliced : UiDrawKind::Quad);
        c.transform = draw.toScreen;
        c.rect = shown;
        // A plain fill cuts the picture along with the rectangle; a sliced one fits the whole
        // picture into the shown part. At half full, the first shows half the picture and the
        // second all of it with its borders intact.
        c.uv = slicedFill ? uv : shownUv;
        c.color = drawColor;
        c.sprite = _resolved;
        if (slicedFill) {
            c.border = _resolved->border;
            c.fillCenter = fillCenter;
        }
        return;
    }

    // A Sliced image whose sprite has no borders is drawn as a plain quad, and preserveAspect then
    // applies to it as well.
    bool sliced = type == ImageType::Sliced && HasBorders();
    if (!sliced && preserveAspect && _resolved != nullptr && _resolved->size.x > 0 &&
        _resolved->size.y > 0 && rect.width > 0 && rect.height > 0) {
        float spriteAspect = _resolved->size.x / _resolved->size.y;
        // The rectangle is wider than the sprite's shape, so its width shrinks and it is centred:
        // a square sprite in 200 by 100 becomes 100 wide, moved right by 50. The other branch does
        // the same with the height.
        if (rect.width / rect.height > spriteAspect) {
            float w = rect.height * spriteAspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            float h = rect.width / spriteAspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    UiDrawCommand& c = draw.list.Add(sliced ? UiDrawKind::Sliced : UiDrawKind::Quad);
    c.transform = draw.toScreen;
    c.rect = rect;
    c.uv = uv;
    c.color = drawColor;
    c.sprite = _resolved;
    if (sliced) {
        // sliced is true only if HasBorders found a sprite, so the pointer is not null here.
        c.border = _resolved->border;
        c.fillCenter = fillCenter;
    }
}

}  // namespace engine
