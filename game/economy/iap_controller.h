// IAPController: what the shop's purchases grant. The entitlements are stored flags read by
// the trucks and the garage; the shop's purchase handling arrives with the shop.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class IAPController : public engine::Behaviour {
  public:
    // Trucks take no collision damage while the "NoDamage" entitlement is owned (stored 1).
    static bool NoDamage();
    static void SetNoDamage(bool value);
    // The golden truck body ("GoldenTruck") and golden wheels ("GoldenWheel") are owned while
    // their stored value is 1; the trucks wear them when also selected.
    static bool GoldenTruck();
    static void SetGoldenTruck(bool value);
    static bool GoldenWheel();
    static void SetGoldenWheel(bool value);
};

}  // namespace game
