// FeedbackTextsCanvas: the praise and warning pop-ups. Declared here with what the truck and
// the crane parking spot call; the canvas itself arrives with the crane and its cargo.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class FeedbackTextsCanvas : public engine::Behaviour {
  public:
    static inline engine::Ref<FeedbackTextsCanvas> instance;

    virtual void ShowPopUps(bool goodOne, float delay) = 0;
    virtual void ShowPopUpMsg(bool goodOne, float delay) = 0;
};

}  // namespace game
