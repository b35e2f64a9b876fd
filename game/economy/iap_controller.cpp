// Stored entitlements.
#include "game/economy/iap_controller.h"

#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"

namespace game {

namespace {

// Keeps three ownership flags in the preference store, where 1 means owned. The public getters and
// setters pass their key to the two helpers here, along with a caller name for the store lookup.
// Nothing is cached, so a change shows at the next read.
bool ReadFlag(const char* key, const char* caller) {
    engine::PlayerPrefs* prefs = GameRun::Prefs(caller);
    return prefs != nullptr && prefs->GetInt(key, 0) == 1;
}

// Without a store the write is dropped, and later reads give false.
void WriteFlag(const char* key, bool value, const char* caller) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs(caller))
        prefs->SetInt(key, value ? 1 : 0);
}

}  // namespace

bool IAPController::NoDamage() {
    return ReadFlag("NoDamage", "IAPController.NoDamage");
}

void IAPController::SetNoDamage(bool value) {
    WriteFlag("NoDamage", value, "IAPController.NoDamage");
}

bool IAPController::GoldenTruck() {
    return ReadFlag("GoldenTruck", "IAPController.GoldenTruck");
}

void IAPController::SetGoldenTruck(bool value) {
    WriteFlag("GoldenTruck", value, "IAPController.GoldenTruck");
}

bool IAPController::GoldenWheel() {
    return ReadFlag("GoldenWheel", "IAPController.GoldenWheel");
}

void IAPController::SetGoldenWheel(bool value) {
    WriteFlag("GoldenWheel", value, "IAPController.GoldenWheel");
}

}  // namespace game
