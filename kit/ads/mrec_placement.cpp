// The medium-rectangle placeholder, loadable from scene data.
#include "kit/ads/mrec_placement.h"

#include "engine/core/type_of.h"

CQ_REGISTER_COMPONENT(Game::Scripts::Ads::MRECPlacement)
