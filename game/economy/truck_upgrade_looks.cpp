// The truck's looks: the body's material (dirty, golden or the skin's texture on the normal
// material) and the wheel style shown on every wheel holder.
//
// A skin is a texture laid over the body's normal material, which keeps the truck's own
// colour (the texture multiplies it), so one set of skin pictures dresses every truck in its
// colour. The body gets its own copy of the material when a skin texture goes on, so other
// surfaces sharing the material keep theirs.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_module.h"
#include "game/data/game_data_manager.h"
#include "game/economy/iap_controller.h"
#include "game/economy/inventory_controller.h"
#include "game/economy/truck_upgrade.h"

namespace game {
namespace {

constexpr const char* kGoldWheel = "Wheel_Gold";

engine::Transform* FindChild(engine::Transform& holder, const char* name) {
    for (int i = 0; i < holder.ChildCount(); ++i) {
        engine::Transform* child = holder.GetChild(i);
        if (child->gameObject->Name() == name)
            return child;
    }
    return nullptr;
}

}  // namespace

void TruckUpgrade::SetSkin(int index) {
    skinLevel = index;
    if (myRenderer.Get() == nullptr) {
        Debug::LogError(Where() + ": myRenderer names no body renderer; the skin cannot show");
        return;
    }
    if (!dirtMat.IsEmpty() && GameDataManager::CurrentClassicMissionNo() == 0) {
        ApplyBodyMaterial(dirtMat, nullptr);
        return;
    }
    const bool golden = _goldenForLevel || (IAPController::GoldenTruck() &&
                                            InventoryController::GoldenTruckSelected());
    if (golden) {
        if (!goldMat.IsEmpty()) {
            ApplyBodyMaterial(goldMat, nullptr);
            return;
        }
        Debug::LogError(Where() + ": goldMat is not set; the golden truck shows its normal body");
    }
    engine::TextureRef* skin = nullptr;
    if (index >= 0 && index < static_cast<int>(textures.size())) {
        skin = &textures[static_cast<size_t>(index)];
    } else if (index != 0) {
        Debug::LogError(
            engine::Format("{0}: skin {1} is outside the truck's {2} skin textures; "
                           "the body shows without a skin until one that exists is "
                           "chosen (add the texture to `textures`)",
                           Where(), index, textures.size()));
    }
    ApplyBodyMaterial(defaultMat, skin);
}

void TruckUpgrade::ApplyBodyMaterial(engine::MaterialRef& material, engine::TextureRef* skin) {
    engine::MeshRenderer* body = myRenderer.Get();
    // The body's own authored material is the normal one when none is given.
    if (defaultMat.IsEmpty())
        defaultMat = body->material;
    engine::MaterialRef& chosen = material.IsEmpty() ? defaultMat : material;
    // Resolved when first worn, so pictures of looks never shown are never read.
    engine::RenderAssets& assets = GetEngine().GetOrAddModule<engine::RenderModule>().Assets();
    assets.Resolve(chosen, GetEngine().GetResources(), nullptr, Where());
    body->SetSharedMaterial(chosen.material);
    if (skin == nullptr || skin->IsEmpty())
        return;
    assets.Resolve(*skin);
    body->GetMaterial().texture = *skin;
}

void TruckUpgrade::SetTyres(int index) {
    tyreLevel = index;
    const bool golden = _goldenForLevel || (IAPController::GoldenWheel() &&
                                            InventoryController::GoldenWheelSelected());
    bool reported = false;
    for (const engine::Ref<engine::Transform>& ref : tyres) {
        engine::Transform* holder = ref.Get();
        if (holder == nullptr)
            continue;
        for (int i = 0; i < holder->ChildCount(); ++i)
            holder->GetChild(i)->gameObject->SetActive(false);
        engine::Transform* shown = golden ? FindChild(*holder, kGoldWheel) : nullptr;
        if (shown == nullptr && index >= 0 && index < holder->ChildCount())
            shown = holder->GetChild(index);
        if (shown == nullptr && !reported) {
            reported = true;
            Debug::LogError(engine::Format(
                "{0}: wheel holder '{1}' has no {2}; it shows its first style instead (give "
                "every holder one child per wheel style and one named \"{3}\")",
                Where(), holder->gameObject->Path(),
                golden ? std::string("child \"") + kGoldWheel + "\""
                       : "style " + std::to_string(index),
                kGoldWheel));
        }
        if (shown == nullptr && holder->ChildCount() > 0)
            shown = holder->GetChild(0);
        if (shown != nullptr)
            shown->gameObject->SetActive(true);
    }
}

}  // namespace game
