// The cargo model marker.
#include "game/crane/pickable_model.h"

#include "engine/core/type_of.h"

CQ_REGISTER_COMPONENT(game::PickableModel)
