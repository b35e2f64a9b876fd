// Mask registration; clipping itself happens in the UI system's draw and raycast walks.
#include "engine/ui/mask.h"

#include "engine/core/type_of.h"

namespace engine {
CQ_REGISTER_COMPONENT(Mask)
}  // namespace engine
