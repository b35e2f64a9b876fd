// Hints_Script: the tip line on a loading screen's text. Each time its object is shown the
// text on the same object reads "HINT: " and one of `hints`, picked with the run's random
// source (so a --seed replays the same tips).
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace game {

class Hints_Script : public engine::Behaviour {
  public:
    static constexpr const char* kPrefix = "HINT: ";

    std::vector<std::string> hints{"Hint1"};

    void OnEnable() override;

    static void Reflect(engine::Reflector<Hints_Script>& r);
    static void Validate(const Hints_Script& script, engine::FieldProblems& problems);

  private:
    bool _reportedProblem = false;
};

}  // namespace game
