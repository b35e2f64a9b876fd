// Customisation catalogues of the designer data: element 0 of GameData.inventoryData is the
// truck skins ("SKINS"), element 1 the wheels ("WHEELS"); stored purchase keys are built from
// the catalogue's Name, so a shipped Name must never change.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/data/scene_builder.h"

namespace game {

struct CustomisationInventory {
    int UnlockPrice = 0;  // cash
    std::string Icon;     // icon names
    bool SpecialItem = false;
    std::string SpecialIcon;

    static void Reflect(engine::Reflector<CustomisationInventory>& r) {
        r.Field("UnlockPrice", &CustomisationInventory::UnlockPrice)
            .Field("Icon", &CustomisationInventory::Icon)
            .Field("SpecialItem", &CustomisationInventory::SpecialItem)
            .Field("SpecialIcon", &CustomisationInventory::SpecialIcon);
    }
};

struct InventoryData {
    std::string Name;
    std::string InventoryItemPrefab;  // prefab of one item tile (assets/prefabs/NAME.json)
    std::vector<CustomisationInventory> CustomisationInventories;
    bool comingSoon = false;

    // A new item tile for entry ID, built from InventoryItemPrefab, handed the entry through
    // its SetData(const CustomisationInventory&) and returned for the caller to parent and
    // place. ITEM is the tile's component type. nullptr (logged) for an ID outside the list,
    // a missing prefab or a prefab without an ITEM.
    template <class Item>
    Item* InstantiateItem(engine::Engine& engine, int id) const;

    static void Reflect(engine::Reflector<InventoryData>& r) {
        r.Field("Name", &InventoryData::Name)
            .Field("InventoryItemPrefab", &InventoryData::InventoryItemPrefab)
            .Field("CustomisationInventories", &InventoryData::CustomisationInventories)
            .Field("comingSoon", &InventoryData::comingSoon);
    }
};

template <class Item>
Item* InventoryData::InstantiateItem(engine::Engine& engine, int id) const {
    if (id < 0 || id >= static_cast<int>(CustomisationInventories.size())) {
        Debug::LogError(
            engine::Format("InventoryData.InstantiateItem: catalogue \"{0}\" has no "
                           "item {1} (it has {2})",
                           Name, id, CustomisationInventories.size()));
        return nullptr;
    }
    engine::GameObject* tile = engine::SceneBuilder::InstantiatePrefab(engine, InventoryItemPrefab);
    if (tile == nullptr)
        return nullptr;
    Item* item = tile->GetComponent<Item>();
    if (item == nullptr) {
        Debug::LogError("InventoryData.InstantiateItem: prefab \"" + InventoryItemPrefab +
                        "\" of catalogue \"" + Name + "\" has no " + engine::TypeNameOf<Item>());
        engine.Destroy(tile);
        return nullptr;
    }
    item->SetData(CustomisationInventories[id]);
    return item;
}

}  // namespace game
