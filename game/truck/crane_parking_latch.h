// When the crane has just parked: it is parked while it is inside its spot with exactly 4
// tyres there, and parking counts once, at the change (a crane standing in its spot does
// not park again every physics step; a fifth tyre, or only three, keeps it waiting).
#pragma once

namespace game {

class CraneParkingLatch {
  public:
    static constexpr int kParkedTyres = 4;

    // The spot's state now. True when this makes the crane parked.
    bool Update(bool craneInside, int tyresInside) {
        const bool parked = craneInside && tyresInside == kParkedTyres;
        const bool justParked = parked && !_parked;
        _parked = parked;
        return justParked;
    }
    bool Parked() const { return _parked; }

  private:
    bool _parked = false;
};

}  // namespace game
