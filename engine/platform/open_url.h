// Opening a web address in the user's browser. Only http and https addresses are opened,
// and never through a shell: the address is handed to the desktop's opener (xdg-open) as
// one argument, so nothing in it can run as a command. Anything else is refused with the
// reason logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether the address may be opened; `reason` says why not.
bool IsOpenableUrl(std::string_view url, std::string* reason);
// The program and arguments that open the address: {"xdg-open", url}.
std::vector<std::string> OpenUrlCommand(std::string_view url);

// Starts a program from its argument vector (no shell). Returns false with a reason.
using ProcessLauncher =
    std::function<bool(const std::vector<std::string>& argv, std::string* error)>;
// The real launcher: posix_spawnp, the child reaped later.
bool SpawnDetached(const std::vector<std::string>& argv, std::string* error);

// Checks and opens the address; logs and returns false when refused or when the opener
// cannot start.
bool OpenURL(std::string_view url, const ProcessLauncher& launch = SpawnDetached);

}  // namespace engine
