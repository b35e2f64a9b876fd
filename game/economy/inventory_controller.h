// InventoryController: the stored customisation choices every truck dresses itself in. Only
// these statics live here for now: the customisation screen's catalogue lists (the rest of
// this class) arrive with that screen in a later change.
//
// Stored keys: "UIItem_Equipped_" + catalogue name (the equipped item's index), and
// "GoldenTruckSelected", "GoldenWheelSelected" (1 while the golden look is chosen). The
// catalogue names are those of GameData.inventoryData[0] (skins) and [1] (wheels).
#pragma once

#include <string>
#include <string_view>

namespace game {

class InventoryController {
  public:
    // The equipped item of catalogue INVENTORYNAME: 0 when none is stored. A value that is
    // negative or not a whole number reads as 0 with one logged line naming the key.
    static int GetEquippedItem(std::string_view inventoryName);
    static bool GoldenTruckSelected();
    static void SetGoldenTruckSelected(bool value);
    static bool GoldenWheelSelected();
    static void SetGoldenWheelSelected(bool value);
    // The skins' and the wheels' catalogue names; empty (logged) when the designer data has
    // no such catalogue.
    static std::string SkinPlayerPref();
    static std::string WheelPlayerPref();
};

}  // namespace game
