// The stored customisation choices.
#include "game/economy/inventory_controller.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/economy/stored_int.h"

namespace game {
namespace {

// Reads and writes the player's chosen looks in the preference store. Equipped items are stored as
// an index under this prefix plus a catalogue name, and the golden looks as 0 or 1 flags under
// fixed keys. SkinPlayerPref and WheelPlayerPref supply names from the designer data, which a
// caller can pass to GetEquippedItem.
constexpr const char* kEquippedPrefix = "UIItem_Equipped_";

// Only an exact 1 counts as true; a missing key, any other number or a missing store reads as
// false.
bool ReadFlag(const char* key, const char* caller) {
    engine::PlayerPrefs* prefs = GameRun::Prefs(caller);
    return prefs != nullptr && prefs->GetInt(key, 0) == 1;
}

void WriteFlag(const char* key, bool value, const char* caller) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs(caller))
        prefs->SetInt(key, value ? 1 : 0);
}

// The bounds check covers an empty catalogue list too, so index 0 is refused there with a log line
// and an empty name.
std::string CatalogueName(size_t index, const char* caller) {
    const GameData* data = GameDataManager::GameData();
    if (data == nullptr || index >= data->inventoryData.size()) {
        Debug::LogError(
            engine::Format("{0}: the designer data has no catalogue {1} "
                           "(GameData.inventoryData); add it so trucks can be dressed",
                           caller, index));
        return {};
    }
    return data->inventoryData[index].Name;
}

}  // namespace

int InventoryController::GetEquippedItem(std::string_view inventoryName) {
    engine::PlayerPrefs* prefs = GameRun::Prefs("InventoryController.GetEquippedItem");
    if (prefs == nullptr)
        return 0;
    const std::string key = kEquippedPrefix + std::string(inventoryName);
    // An absent key gives the default 0 and passes quietly, while an empty result means the stored
    // value could not be read as a whole number.
    const std::optional<int> stored = ReadStoredInt(*prefs, key, 0);
    if (!stored) {
        Debug::LogError("InventoryController: \"" + key +
                        "\" holds a value that is not a whole number; item 0 is worn until an "
                        "item is equipped again");
        return 0;
    }
    if (*stored < 0) {
        Debug::LogError(
            engine::Format("InventoryController: \"{0}\" holds {1}, not an item "
                           "index; item 0 is worn until an item is equipped again",
                           key, *stored));
        return 0;
    }
    // No upper limit is applied, since only the catalogue's name is known here: a stored 40 is
    // returned as 40.
    return *stored;
}

bool InventoryController::GoldenTruckSelected() {
    return ReadFlag("GoldenTruckSelected", "InventoryController.GoldenTruckSelected");
}

void InventoryController::SetGoldenTruckSelected(bool value) {
    WriteFlag("GoldenTruckSelected", value, "InventoryController.GoldenTruckSelected");
}

bool InventoryController::GoldenWheelSelected() {
    return ReadFlag("GoldenWheelSelected", "InventoryController.GoldenWheelSelected");
}

void InventoryController::SetGoldenWheelSelected(bool value) {
    WriteFlag("GoldenWheelSelected", value, "InventoryController.GoldenWheelSelected");
}

std::string InventoryController::SkinPlayerPref() {
    return CatalogueName(0, "InventoryController.SkinPlayerPref");
}

std::string InventoryController::WheelPlayerPref() {
    return CatalogueName(1, "InventoryController.WheelPlayerPref");
}

}  // namespace game
