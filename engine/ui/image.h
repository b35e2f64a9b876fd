// Image: a sprite (or flat colour) in the element's rectangle, drawn simple (stretched),
// sliced (nine-slice borders keep their size) or filled (a bar or a radial sweep showing
// fillAmount of the picture).
#pragma once

#include <string>
#include <string_view>

#include "engine/data/asset_name_check.h"
#include "engine/ui/fill_geometry.h"
#include "engine/ui/graphic.h"

namespace engine {

struct UiSprite;

enum class ImageType : uint8_t { Simple, Sliced, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> values[] = {{ImageType::Simple, "Simple"},
                                                                   {ImageType::Sliced, "Sliced"},
                                                                   {ImageType::Filled, "Filled"}};
};

class Image : public Graphic {
  public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // see FillSettings
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle
    // Filled bars (horizontal, vertical) of a sprite with slice borders: the shown part is
    // drawn nine-sliced, so its ends keep their shape as it grows (a rounded bar stays
    // rounded) instead of being cut off. Radial fills are always cut.
    bool fillSliced = false;
    bool preserveAspect = false;  // simple: fit the sprite's shape inside the rectangle

    float FillAmount() const;
    void SetFillAmount(float value);  // clamped to 0..1

    const std::string& SpriteName() const { return _sprite; }
    // Names a sprite of the UI system's catalogue; empty draws flat colour.
    void SetSprite(std::string_view name);
    // The sprite named, or nullptr (the image then draws flat colour).
    const UiSprite* GetSprite();
    // Resizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Awake() override;
    void Draw(GraphicDraw& draw) override;
    glm::vec2 PreferredSize(UiSystem& ui, float maxWidth) override;

    static void Reflect(Reflector<Image>& r) {
        r.Inherit<Graphic>()
            .Field("sprite", &Image::_sprite)
            .Field("imageType", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("fillAmount", &Image::_fillAmount)
            .Field("fillCenter", &Image::fillCenter)
            .Field("fillSliced", &Image::fillSliced)
            .Field("preserveAspect", &Image::preserveAspect)
            .CheckNames([](const Image& i, const AssetNameCheck& names, FieldProblems& p) {
                p.AddIfAny("sprite", names.Sprite(i._sprite));
            })
            .Method("SetNativeSize", &Image::SetNativeSize)
            .Method("SetFillAmount", &Image::SetFillAmount);
    }

  private:
    void Resolve(UiSystem& ui);
    bool HasBorders() const;  // the resolved sprite has nine-slice borders

    std::string _sprite;
    float _fillAmount = 1;
    const UiSprite* _resolved = nullptr;
    std::string _resolvedName;
    int _catalogVersion = -1;
    bool _reportedMissing = false;
};

}  // namespace engine
