// OnBoardingController: the onboarding hints. Declared here with what the truck and the
// driving controls call; the hints themselves arrive with the classic level.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class OnBoardingController : public engine::Behaviour {
  public:
    static inline engine::Ref<OnBoardingController> instance;

    virtual void EnableOnBoarding(const std::string& valueName, float delay) = 0;
    virtual void DisableOnboarding(const std::string& valueName) = 0;
};

}  // namespace game
