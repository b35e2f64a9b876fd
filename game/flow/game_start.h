// Start-up of the game in a run: binds the game's static state to the run (game_run.h) and
// makes sure the designer data loads and is sound before the first scene wakes. The app
// calls it once after opening the preference store; test fixtures call it too.
#pragma once

#include <string>
#include <vector>

#include "engine/data/check_data.h"

namespace engine {
class Engine;
}

namespace game {

// False, with ERROR set to a message that names the designer data file and every problem
// in it, when the data is missing or malformed; the game must not start then.
bool StartGame(engine::Engine& engine, std::string* error);

// The data assets StartGame refuses to go on without, for --check-data.
std::vector<engine::RequiredAsset> StartupAssets();

}  // namespace game
