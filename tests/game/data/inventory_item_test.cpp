// Item tiles made from a catalogue's tile prefab and handed their catalogue entry.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/data/game_data_manager.h"
#include "tests/game/game_fixture.h"

namespace {

// Stands in for the customisation screen's tile: it only keeps what it was handed.
class RecordingTile : public engine::Behaviour {
  public:
    // A copy of the entry handed over last, for the tests to compare with the catalogue.
    game::CustomisationInventory data;
    // Counted so that a tile filled twice is told apart from one filled once.
    int setDataCalls = 0;
    void SetData(const game::CustomisationInventory& entry) {
        data = entry;
        ++setDataCalls;
    }
    // No fields are reflected, as the prefab names only the component's type.
    static void Reflect(engine::Reflector<RecordingTile>&) {}
};

}  // namespace

// Registration lets the prefab text ask for "RecordingTile" by name.
CQ_REGISTER_COMPONENT(RecordingTile)

namespace {

class InventoryTiles : public gametest::GameTest {
  public:
    // Points into the loaded game data, and stays null until StartWithTile has run.
    const game::InventoryData* wheels = nullptr;

    // The prefab is written before the start, because the data check refuses a catalogue whose
    // tile prefab does not exist.
    void StartWithTile(const std::string& prefabText) {
        assets.Write("prefabs/ui/tile.json", prefabText);
        nlohmann::json data = gametest::GoodGameData(1);
        data["inventoryData"][1]["InventoryItemPrefab"] = "ui/tile";
        WriteGameData(data);
        std::string error;
        ASSERT_TRUE(game::StartGame(*run, &error)) << error;
        run->scenes.CreateScene("garage");
        wheels = &game::GameDataManager::GameData()->inventoryData[1];
    }
};

// Entry 1 of the wheels is the special one, priced 900, so a tile given the wrong entry would
// show.
TEST_F(InventoryTiles, ATileIsMadeAndHandedItsEntry) {
    StartWithTile(R"({"root": {"name": "Tile", "components": [{"type": "RecordingTile"}]}})");
    RecordingTile* tile = wheels->InstantiateItem<RecordingTile>(*run, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->setDataCalls, 1);
    EXPECT_EQ(tile->data.UnlockPrice, 900);
    EXPECT_TRUE(tile->data.SpecialItem);
    EXPECT_EQ(tile->data.SpecialIcon, "special_badge");
    EXPECT_NE(wheels->InstantiateItem<RecordingTile>(*run, 0), tile) << "a new tile each time";
}

// The catalogue has two entries, so 2 is the first index past its end and -1 lies just before its
// start.
TEST_F(InventoryTiles, BadRequestsMakeNoTile) {
    StartWithTile(R"({"root": {"name": "Tile"}})");
    engine::LogCapture log;
    EXPECT_EQ(wheels->InstantiateItem<RecordingTile>(*run, 2), nullptr);
    EXPECT_TRUE(log.ContainsError("catalogue \"WHEELS\" has no item 2"));
    EXPECT_EQ(wheels->InstantiateItem<RecordingTile>(*run, -1), nullptr);

    // The index is good this time, but the prefab lacks the component, so an object is made and
    // then has to go.
    EXPECT_EQ(wheels->InstantiateItem<RecordingTile>(*run, 0), nullptr);
    EXPECT_TRUE(log.ContainsError("has no RecordingTile"));
    // One frame is run before looking, so the removal may wait until then.
    run->Step();
    EXPECT_EQ(run->Find("Tile"), nullptr) << "the half-made tile is taken away";
}

}  // namespace
