// Mission results over the run's preference store.
#include "game/data/mission.h"

#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"

namespace game {

// Joined without a separator, so MissionKey("MissionStars", 4) gives "MissionStars4". Changing the
// format would orphan results already stored.
std::string MissionKey(const char* prefix, int missionNo) {
    return std::string(prefix) + std::to_string(missionNo);
}

// The cached value is set first and so changes even when no store is bound. The new result
// replaces the stored one without comparing them.
void Mission::SetMissionStars(int missionNo, int noOfStars) {
    stars = noOfStars;
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("Mission.SetMissionStars"))
        prefs->SetInt(MissionKey("MissionStars", missionNo), noOfStars);
}

// Refreshes the cache from the store; a mission with no stored result becomes 0. Without a store
// the last cached value is returned.
int Mission::GetMissionStars(int missionNo) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("Mission.GetMissionStars"))
        stars = prefs->GetInt(MissionKey("MissionStars", missionNo), 0);
    return stars;
}

// Only a stored 1 counts as unlocked, so an absent key or store reads as locked.
bool Mission::GetMissionUnlock(int missionNo) const {
    engine::PlayerPrefs* prefs = GameRun::Prefs("Mission.GetMissionUnlock");
    return prefs != nullptr && prefs->GetInt(MissionKey("MissionUnlock", missionNo), 0) == 1;
}

void Mission::SetMissionUnlock(int missionNo) const {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("Mission.SetMissionUnlock"))
        prefs->SetInt(MissionKey("MissionUnlock", missionNo), 1);
}

bool Mission::GetMissionPlayedOnce(int missionNo) const {
    engine::PlayerPrefs* prefs = GameRun::Prefs("Mission.GetMissionPlayedOnce");
    return prefs != nullptr && prefs->GetInt(MissionKey("MissionPlayedOnce", missionNo), 0) == 1;
}

// Const because only the store changes, not the mission object.
void Mission::SetMissionPlayedOnce(int missionNo) const {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("Mission.SetMissionPlayedOnce"))
        prefs->SetInt(MissionKey("MissionPlayedOnce", missionNo), 1);
}

}  // namespace game
