// Store access and text parsing for PrefsReactiveProperty, with errors naming the key.
#include "kit/data/prefs_reactive_property.h"

#include "engine/prefs/player_prefs.h"
#include "kit/utils/kite_services.h"
#include "kit/utils/number_text.h"

namespace Game::Scripts::Data::detail {

namespace {
// These functions connect the property to the preference store and treat a missing store in two
// ways: a read goes through Store, which throws, while a write just returns. The parse functions
// hand the text to a Kite parser and turn a missing result into an exception, so a bad stored
// value stops construction instead of passing for the default.
engine::PlayerPrefs& Store(const std::string& key) {
    engine::PlayerPrefs* prefs = Kite::Services::Prefs("PrefsReactiveProperty");
    if (prefs == nullptr)
        throw std::logic_error("PrefsReactiveProperty '" + key +
                               "': no preference store; bind the run with Kite::Services first");
    return *prefs;
}

// Being noreturn lets the parse functions end with this call and no return statement. The message
// quotes the stored text, so it shows whatever the key holds.
[[noreturn]] void Unreadable(const std::string& key, const std::string& text, const char* what) {
    throw std::runtime_error("PrefsReactiveProperty '" + key + "': the stored text '" + text +
                             "' is not " + what +
                             "; correct the stored value or delete the key to start from the "
                             "default");
}
}  // namespace

std::string ReadStoredText(const std::string& key, bool* present) {
    engine::PlayerPrefs& prefs = Store(key);
    *present = prefs.HasKey(key);
    // An absent key and a stored empty string both give empty text; only the flag tells them
    // apart.
    return *present ? prefs.GetString(key) : std::string();
}

void WriteStoredText(const std::string& key, const std::string& text) {
    // Asks Services directly because Store would throw. Without a store, SetValue still keeps the
    // new value in memory and tells its listeners.
    engine::PlayerPrefs* prefs = Kite::Services::Prefs("PrefsReactiveProperty");
    if (prefs == nullptr)
        return;
    prefs->SetString(key, text);
    // Every assignment is saved at once, so a run of SetValue calls costs one save each.
    prefs->Save();
}

// The constructor also passes the default through here as text, so what ValueText writes for a
// type must be readable by that type's parser.
std::int32_t ParseStoredInt(const std::string& key, const std::string& text) {
    if (auto value = Kite::ParseInt32(text))
        return *value;
    Unreadable(key, text, "a 32-bit whole number");
}

float ParseStoredFloat(const std::string& key, const std::string& text) {
    if (auto value = Kite::ParseFloat(text))
        return *value;
    Unreadable(key, text, "a decimal number (with '.' as the separator)");
}

bool ParseStoredBool(const std::string& key, const std::string& text) {
    if (auto value = Kite::ParseBool(text))
        return *value;
    Unreadable(key, text, "'True' or 'False'");
}

}  // namespace Game::Scripts::Data::detail
