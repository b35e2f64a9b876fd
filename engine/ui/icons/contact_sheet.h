// The icon contact sheet: every icon of a set on one PNG, on a checkerboard that shows
// its transparency, with its name under it and sliceable frames also shown stretched, so
// a person can review the whole set at a glance.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/icons/icon_set.h"

namespace engine {

// False with a reason when the file cannot be written or a name in ONLY is unknown. ONLY
// picks icons for a closer look; empty means all. Names are drawn with DejaVu Sans when it
// is installed; without it the sheet has no labels.
bool WriteContactSheet(IconSet& icons, const std::string& path, std::string* error,
                       const std::vector<std::string>& only = {});

}  // namespace engine
