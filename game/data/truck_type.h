// The truck classes. Their names are text too: they appear on screen ("Cap. Truck2") and
// inside stored upgrade keys, so the names below must never change.
#pragma once

#include <utility>

#include "engine/core/reflection.h"

namespace game {

enum class TruckType : int { Truck1 = 0, Truck2 = 1, Truck3 = 2, Truck4 = 3, Truck5 = 4 };

inline constexpr int kTruckTypeCount = 5;

}  // namespace game

template <>
struct engine::EnumNames<game::TruckType> {
    static constexpr std::pair<game::TruckType, const char*> values[] = {
        {game::TruckType::Truck1, "Truck1"}, {game::TruckType::Truck2, "Truck2"},
        {game::TruckType::Truck3, "Truck3"}, {game::TruckType::Truck4, "Truck4"},
        {game::TruckType::Truck5, "Truck5"},
    };
};
