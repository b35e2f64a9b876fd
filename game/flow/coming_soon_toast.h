// ComingSoonToast: a short note over the menu for a button whose screen is not in the game
// yet (the shop, the garage), so its tap answers instead of doing nothing. Shows its text
// for `seconds` of real time; a second tap restarts the wait.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

class ComingSoonToast : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel;  // shown while the note is up
    engine::Ref<engine::Text> label;
    float seconds = 1.5f;

    // Shows "<WHAT> COMING SOON".
    void Show(const std::string& what);
    bool IsShown() const;
    const std::string& Shown() const { return _shown; }

    static void Reflect(engine::Reflector<ComingSoonToast>& r);
    static void Validate(const ComingSoonToast& toast, engine::FieldProblems& problems);
    static void ValidateLinks(const ComingSoonToast& toast, engine::FieldProblems& problems);

  private:
    engine::Routine HideLater();

    engine::RoutineHandle _hide;
    std::string _shown;
};

}  // namespace game
