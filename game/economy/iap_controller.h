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
};

}  // namespace game
