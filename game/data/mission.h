// One classic mission of the designer data, and its stored results. A mission does not
// know its own number (its index in GameData.allClassicMissions): every operation takes it.
// Results live in the run's preference store under "MissionStars", "MissionUnlock" and
// "MissionPlayedOnce" followed by the number.
#pragma once

#include <string>

#include "engine/core/reflection.h"
#include "game/data/truck_type.h"

namespace game {

class Mission {
  public:
    std::string sceneName;   // level scene loaded for this mission
    std::string objectName;  // the cargo's name in the mission details
    int cash = 0;            // base reward
    int stars = 0;           // cache of the stored stars
    int objectWeight = 0;
    std::string objectToLoadSprite;  // icon names
    std::string classicButtonSprite;
    std::string classicLockLayerSprite;
    TruckType truckType = TruckType::Truck1;

    void SetMissionStars(int missionNo, int noOfStars);
    int GetMissionStars(int missionNo);
    bool GetMissionUnlock(int missionNo) const;
    void SetMissionUnlock(int missionNo) const;
    bool GetMissionPlayedOnce(int missionNo) const;
    void SetMissionPlayedOnce(int missionNo) const;

    static void Reflect(engine::Reflector<Mission>& r) {
        r.Field("sceneName", &Mission::sceneName)
            .Field("objectName", &Mission::objectName)
            .Field("cash", &Mission::cash)
            .Field("stars", &Mission::stars)
            .Field("objectWeight", &Mission::objectWeight)
            .Field("objectToLoadSprite", &Mission::objectToLoadSprite)
            .Field("classicButtonSprite", &Mission::classicButtonSprite)
            .Field("classicLockLayerSprite", &Mission::classicLockLayerSprite)
            .Field("truckType", &Mission::truckType);
    }
};

// Stored keys of mission results: PREFIX followed by the mission number in decimal.
std::string MissionKey(const char* prefix, int missionNo);

}  // namespace game
