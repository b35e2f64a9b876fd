// Where the preference store lives: the user's data folder by default, and making sure the
// folder of a chosen store path exists.
#pragma once

#include <optional>
#include <string>

namespace engine {

// $XDG_DATA_HOME/cranequay/prefs.db, else $HOME/.local/share/cranequay/prefs.db. A relative
// XDG_DATA_HOME is ignored, as the XDG rules say. Returns nothing, with a reason, when
// neither variable gives a folder.
std::optional<std::string> DefaultPrefsPath(std::string* error);

// The same rule with the variables passed in (null or empty = unset).
std::optional<std::string> DefaultPrefsPath(const char* xdgDataHome, const char* home,
                                            std::string* error);

// Creates the folder that will hold the file at PATH (and its parents). Returns false with
// that folder and what stopped it, leaving what to do to the caller, which knows the file.
bool MakeFolderFor(const std::string& path, std::string* folder, std::string* reason);

// The same for the preference store: the reason says what to do when it cannot.
bool EnsureFolderFor(const std::string& path, std::string* error);

}  // namespace engine
