// CraneScript: the crane carrier, a vehicle of its own. Declared here with what the parking
// spot and the camera zones need; the crane itself arrives with the crane and its cargo.
#pragma once

#include "game/truck/vehicle.h"

namespace game {

class CraneScript : public Vehicle {
  public:
    virtual void EnableCraneControls() = 0;
};

}  // namespace game
