// Attribution settings: their checks (for --check-data) and registration by name.
#include "kit/data/af_settings.h"

#include "engine/core/type_of.h"
#include "engine/data/resources.h"

namespace Game::Scripts::Data {

// Reports one message for each required value that is empty, and registers a validator that
// forwards the same list for asset checks. Emptiness is the only test, and the debug flag is not
// looked at.
std::vector<std::string> AFSettings::Problems() const {
    std::vector<std::string> problems;
    if (_devKey.empty())
        problems.push_back("AFSettings._devKey is empty: set the attribution developer key");
    if (_iphoneAppId.empty())
        problems.push_back(
            "AFSettings._iphoneAppId is empty: set the iOS store application identifier");
    return problems;
}

namespace {
// The constant exists for its initialiser, which registers the validator during static
// initialisation without anyone calling it.
const bool kValidatorRegistered = [] {
    engine::Resources::RegisterValidator(
        "AFSettings", [](const void* asset, engine::Engine&, std::vector<std::string>& problems) {
            // The asset arrives untyped, so the name registered above must belong to AFSettings
            // assets for this cast to hold.
            for (std::string& problem : static_cast<const AFSettings*>(asset)->Problems())
                problems.push_back(std::move(problem));
        });
    return true;
}();
}  // namespace

}  // namespace Game::Scripts::Data

CQ_REGISTER_TYPE(Game::Scripts::Data::AFSettings)
