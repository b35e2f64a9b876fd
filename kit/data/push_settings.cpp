// Push settings: the id's form check (for --check-data) and registration by name.
#include "kit/data/push_settings.h"

#include "engine/core/type_of.h"
#include "engine/data/resources.h"

namespace Game::Scripts::Data {

// Tests the form of the push id and reports a bad one in a single message that leaves the value
// out. Problems serves both the validator registered below and PushController, which takes the id
// only when the list is empty. Whether the id belongs to a real application is not tested.
bool IsLowerCaseGuid(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Groups of 8, 4, 4, 4 and 12 put dashes at 8, 13, 18 and 23; the last 12 characters fill
        // 24 to 35, giving the 36 required above.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // A dash is required at those places and refused elsewhere, and upper-case 'A' to 'F' fail
        // too.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::vector<std::string> PushSettings::Problems() const {
    if (IsLowerCaseGuid(_appId))
        return {};
    return {
        "PushSettings._appId is not a push application id: expected 36 characters of "
        "lower-case hexadecimal in 8-4-4-4-12 groups"};
}

namespace {
// Initialising this constant registers the validator at static initialisation; the name must stay
// that of PushSettings assets, since the lambda casts an untyped pointer.
const bool kValidatorRegistered = [] {
    engine::Resources::RegisterValidator(
        "PushSettings", [](const void* asset, engine::Engine&, std::vector<std::string>& problems) {
            for (std::string& problem : static_cast<const PushSettings*>(asset)->Problems())
                problems.push_back(std::move(problem));
        });
    return true;
}();
}  // namespace

}  // namespace Game::Scripts::Data

CQ_REGISTER_TYPE(Game::Scripts::Data::PushSettings)
