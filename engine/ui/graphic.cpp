// Graphic: the checks every UI element shares.
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Looks up the object's rectangle once on waking and, when there is none, logs an error with the
// object's path; nothing is disabled here.
void Graphic::Awake() {
    if (RectOf(*gameObject) == nullptr)
        Debug::LogError(Type().name + " on '" + gameObject->Path() +
                        "' needs a RectTransform on the same object to be laid out and drawn "
                        "(add {\"type\": \"RectTransform\"} to its components)");
}

}  // namespace engine
