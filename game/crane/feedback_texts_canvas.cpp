// The pop-up messages: random choice, bounce, haptic and the hide that only the latest
// showing of a message may do.
#include "game/crane/feedback_texts_canvas.h"

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/tween/tween.h"
#include "game/data/game_run.h"
#include "game/presentation/miral_haptic_feed_back.h"

namespace game {
namespace {

// Each public request ends in Show, which picks a message, stamps its slot with a fresh number,
// switches the object on, starts the bounce and leaves the timed hide to the PopUp coroutine.
// PopUp waits, then compares its own number with the slot's stamp before it hides anything.
// Messages, kListNames and _showings are all selected by the same List value, so the three have to
// follow the enum's order. Validate and ValidateLinks walk those lists too, to report empty ones
// and entries without an object. The static instance is set in Awake and cleared by OnDestroy or
// the reset hook.
const bool kResetHooked = GameRun::AddResetHook([] { FeedbackTextsCanvas::instance = nullptr; });

constexpr const char* kListNames[] = {"goodPopUpMsgs", "badPopUpMsgs", "overloadedMsgs"};

}  // namespace

void FeedbackTextsCanvas::Awake() {
    instance = this;
}

void FeedbackTextsCanvas::OnDestroy() {
    // Only the canvas now registered clears the reference; if another canvas has woken since and
    // taken instance over, the end of this one leaves it alone.
    if (instance.Get() == this)
        instance = nullptr;
}

const std::vector<engine::Ref<engine::GameObject>>& FeedbackTextsCanvas::Messages(List list) const {
    switch (list) {
        case List::Good:
            return goodPopUpMsgs;
        case List::Bad:
            return badPopUpMsgs;
        case List::Overloaded:
            // Falls through to the last return, which also gives a value outside the enum a vector
            // to refer to.
            break;
    }
    return overloadedMsgs;
}

engine::RoutineHandle FeedbackTextsCanvas::ShowPopUpMsg(bool goodOne, float delay) {
    Miral_HapticFeedBack::GenerateVibration(goodOne ? engine::sdk::HapticPreset::SoftImpact
                                                    : engine::sdk::HapticPreset::Warning);
    return Show(goodOne ? List::Good : List::Bad, delay);
}

engine::RoutineHandle FeedbackTextsCanvas::ShowPopHeavyWeightDelay(float delay) {
    return Show(List::Overloaded, delay);
}

engine::RoutineHandle FeedbackTextsCanvas::Show(List list, float delay) {
    const auto& messages = Messages(list);
    Showings& showings = _showings[static_cast<int>(list)];
    if (!gameObject->ActiveInHierarchy()) {
        // Its routine could not run, so the message would never be hidden again.
        Debug::LogError("FeedbackTextsCanvas on '" + gameObject->Path() +
                        "' is switched off; switch its object on to show pop-ups");
        return {};
    }
    if (messages.empty()) {
        // The loader refuses an empty list; one filled in code can still be empty.
        if (!showings.reportedEmpty)
            Debug::LogError(engine::Format(
                "FeedbackTextsCanvas on '{0}': {1} is empty, so no message can pop up; give "
                "the list at least one message object",
                gameObject->Path(), kListNames[static_cast<int>(list)]));
        showings.reportedEmpty = true;
        return {};
    }
    // The result indexes the list unchecked, so with three messages it has to be 0, 1 or 2.
    const size_t index =
        static_cast<size_t>(GetEngine().random.Range(0, static_cast<int>(messages.size())));
    engine::GameObject* message = messages[index].Get();
    if (message == nullptr) {
        Debug::LogError(engine::Format(
            "FeedbackTextsCanvas on '{0}': {1}[{2}] is gone from the scene; nothing pops up",
            gameObject->Path(), kListNames[static_cast<int>(list)], index));
        return {};
    }
    // Sized on first use and again when the list's length has changed. New slots hold 0, which is
    // no showing's number at first, because the counter is raised before use and starts at 1.
    if (showings.latest.size() != messages.size())
        showings.latest.resize(messages.size(), 0);
    // One counter serves all three lists. If a message is shown as number 5 and picked again as
    // number 6, its slot holds 6: the coroutine carrying 5 leaves it up and the one carrying 6
    // hides it.
    showings.latest[index] = ++_showingCount;

    message->SetActive(true);
    engine::Transform* shape = message->transform;
    engine::Tween::Kill(shape);  // a message picked again restarts its bounce
    // Two yoyo loops of one second each. A message hidden before starts from the zero scale PopUp
    // left, so it grows to 1.3 and shrinks back to 0.
    engine::Tween::Scale(shape, kPopScale, kPopDuration)
        .SetEase(engine::Ease::InOutBack)
        .SetLoops(kPopLoops, engine::LoopType::Yoyo);
    return StartCoroutine(PopUp(message, list, index, _showingCount, delay));
}

// The message travels as a Ref, not a raw pointer, so an object destroyed during the wait reads as
// null afterwards.
engine::Routine FeedbackTextsCanvas::PopUp(engine::Ref<engine::GameObject> message, List list,
                                           size_t index, uint32_t showing, float delay) {
    co_await engine::Seconds{delay};
    engine::GameObject* shown = message.Get();
    const Showings& showings = _showings[static_cast<int>(list)];
    // The index is tested first because the table may have shrunk with its list during the wait.
    if (shown == nullptr || index >= showings.latest.size() || showings.latest[index] != showing)
        co_return;  // gone, or a later showing of this message owns its end
    // With a delay under two seconds the bounce is still running and would write its own scale
    // over the zero set next.
    engine::Tween::Kill(shown->transform);
    shown->transform->SetLocalScale(glm::vec3(0));
    shown->SetActive(false);
}

void FeedbackTextsCanvas::Reflect(engine::Reflector<FeedbackTextsCanvas>& r) {
    r.Field("goodPopUpMsgs", &FeedbackTextsCanvas::goodPopUpMsgs)
        .Field("badPopUpMsgs", &FeedbackTextsCanvas::badPopUpMsgs)
        .Field("overloadedMsgs", &FeedbackTextsCanvas::overloadedMsgs)
        .Check(&FeedbackTextsCanvas::Validate)
        .CheckLinks(&FeedbackTextsCanvas::ValidateLinks);
}

void FeedbackTextsCanvas::Validate(const FeedbackTextsCanvas& canvas,
                                   engine::FieldProblems& problems) {
    for (int list = 0; list < kListCount; ++list) {
        if (canvas.Messages(static_cast<List>(list)).empty())
            problems.Add(kListNames[list],
                         "empty; a pop-up picks one of these messages, so list at least one "
                         "hidden message object");
    }
}

void FeedbackTextsCanvas::ValidateLinks(const FeedbackTextsCanvas& canvas,
                                        engine::FieldProblems& problems) {
    for (int list = 0; list < kListCount; ++list) {
        const auto& messages = canvas.Messages(static_cast<List>(list));
        for (size_t i = 0; i < messages.size(); ++i) {
            // An empty third entry of the warning list is reported as badPopUpMsgs[2].
            if (!messages[i])
                problems.Add(engine::Format("{0}[{1}]", kListNames[list], i),
                             "names no object; point it at a message object or remove the "
                             "entry");
        }
    }
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::FeedbackTextsCanvas)
