// The mission details panel: the next classic mission's data.
#include "game/modes/ui_mission_details.h"

#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_data_manager.h"
#include "game/modes/mode_texts.h"

namespace game {

// The panel does not listen for progress changes; it reads the data afresh at each enabling. If
// the next mission changes while the panel is up, ShowDetails has to be called again.
void UIMissionDetails::OnEnable() {
    ShowDetails();
}

void UIMissionDetails::ShowDetails() {
    const std::vector<Mission>& missions = GameDataManager::AllClassicMissions();
    const int next = GameDataManager::CurrentClassicMissionNo();
    // The number is an index into the list: with 10 missions, 0 to 9 pass and 10 is refused. The
    // size is cast to int so that both sides compare as signed values.
    if (next < 0 || next >= static_cast<int>(missions.size())) {
        // A store from another mission list (or no designer data): say it, show nothing wrong.
        Debug::LogError(engine::Format(
            "UIMissionDetails on '{0}': the next classic mission is {1}, but the designer data "
            "lists {2}; the details panel keeps its texts",
            gameObject->Path(), next, missions.size()));
        // Leaving before the first write keeps the earlier contents whole, never a mix of two
        // missions.
        return;
    }
    // The reference points into the list and is used only within this call; nothing here keeps it.
    const Mission& mission = missions[static_cast<size_t>(next)];
    // Every link is optional, and an unset one is skipped without affecting the others.
    // MissionTitle receives the index counted from 0, not a number already raised by one.
    if (engine::Text* text = missionNoText.Get())
        text->text = MissionTitle(next);
    // What follows "Cap. " is the enum value's name, so a change to that name changes what the
    // player reads.
    if (engine::Text* text = truckCapacityText.Get())
        text->text = std::string("Cap. ") + engine::EnumName(mission.truckType);
    // The weight is written without digit grouping, unlike the reward, which goes through
    // FormatGrouped.
    if (engine::Text* text = objectWeightText.Get())
        text->text = std::to_string(mission.objectWeight);
    if (engine::Text* text = objectNameText.Get())
        text->text = mission.objectName;
    if (engine::Text* text = rewardCashText.Get())
        text->text = engine::FormatGrouped(mission.cash);
    if (engine::Image* icon = objectIcon.Get())
        icon->SetSprite(mission.objectToLoadSprite);
}

// truckLevelRequiredText and truckIcon are registered like the rest, though ShowDetails never
// writes to them.
void UIMissionDetails::Reflect(engine::Reflector<UIMissionDetails>& r) {
    r.Field("missionNoText", &UIMissionDetails::missionNoText)
        .Field("truckCapacityText", &UIMissionDetails::truckCapacityText)
        .Field("truckLevelRequiredText", &UIMissionDetails::truckLevelRequiredText)
        .Field("objectWeightText", &UIMissionDetails::objectWeightText)
        .Field("rewardCashText", &UIMissionDetails::rewardCashText)
        .Field("objectNameText", &UIMissionDetails::objectNameText)
        .Field("truckIcon", &UIMissionDetails::truckIcon)
        .Field("objectIcon", &UIMissionDetails::objectIcon)
        .Method("ShowDetails", &UIMissionDetails::ShowDetails);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::UIMissionDetails)
