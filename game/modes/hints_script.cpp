// A random tip on a text each time it is shown.
#include "game/modes/hints_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/ui/text.h"

namespace game {

// Writes a randomly picked tip, behind the fixed prefix, to the text on the same object whenever
// the component is enabled. Without a text or any tips it leaves things as they are and logs the
// reason.
void Hints_Script::OnEnable() {
    engine::Text* text = gameObject->GetComponent<engine::Text>();
    if (text == nullptr || hints.empty()) {
        if (!_reportedProblem)
            Debug::LogError("Hints_Script on '" + gameObject->Path() + "': " +
                            (text == nullptr ? "no Text on the object to write the tip on"
                                             : "the list of tips is empty") +
                            "; the text stays as it is");
        // Never reset, so an object shown many times logs its problem once.
        _reportedProblem = true;
        return;
    }
    // The pick is used directly as an index, so the empty list has to be turned away before this
    // point.
    const int pick = GetEngine().random.Range(0, static_cast<int>(hints.size()));
    // Replaces the whole text, so prefixes do not pile up over repeated shows.
    text->text = kPrefix + hints[static_cast<size_t>(pick)];
}

void Hints_Script::Reflect(engine::Reflector<Hints_Script>& r) {
    r.Field("hints", &Hints_Script::hints).Check(&Hints_Script::Validate);
}

void Hints_Script::Validate(const Hints_Script& script, engine::FieldProblems& problems) {
    if (script.hints.empty())
        problems.Add("hints", "lists no tips; give at least one line to show");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::Hints_Script)
