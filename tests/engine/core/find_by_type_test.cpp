// Finding components by type across the loaded scenes, the game's "found in the scene": a
// level's truck is found while its script is still switched off, an inactive object only on
// request.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/engine_fixture.h"

namespace {

// Counts pause notices, which lets the last test tell a truck that was found from one that was
// also called.
class Truck : public engine::Behaviour {
  public:
    int pauses = 0;
    void OnApplicationPause(bool) override { ++pauses; }
};

class FindByType : public cqtest::EngineTest {
  public:
    // Adds the component first and sets its enabled state afterwards, so a truck switched off here
    // has already been attached in its default state.
    Truck* AddTruck(engine::GameObject* object, bool enabled) {
        Truck* truck = object->AddComponent<Truck>();
        truck->SetEnabled(enabled);
        return truck;
    }
};

// One scene layout for the table below. The same truck pointer is the expected answer for a search
// that includes inactive objects, so null means that nothing may be found at all.
struct Case {
    const char* name;
    // Builds under ROOT; returns the only truck, or null.
    std::function<Truck*(FindByType&, engine::Transform* root)> build;
    bool foundByDefault;
};

TEST_F(FindByType, ActiveObjectsWhetherTheComponentIsEnabledOrNot) {
    using engine::Transform;
    const Case cases[] = {
        {"enabled on an active object",
         [](FindByType& t, Transform* root) { return t.AddTruck(t.Make("Truck", root), true); },
         true},
        {"switched off on an active object",
         [](FindByType& t, Transform* root) { return t.AddTruck(t.Make("Truck", root), false); },
         true},
        {"on an inactive object",
         [](FindByType& t, Transform* root) {
             engine::GameObject* object = t.Make("Truck", root);
             object->SetActive(false);
             return t.AddTruck(object, true);
         },
         false},
        {"below an inactive parent",
         [](FindByType& t, Transform* root) {
             engine::GameObject* parent = t.Make("Parked", root);
             parent->SetActive(false);
             return t.AddTruck(t.Make("Truck", parent->transform), false);
         },
         false},
        {"none in the scene", [](FindByType&, Transform*) -> Truck* { return nullptr; }, false},
    };
    // Each case builds its own level and removes it again, so there is at most one truck to find
    // at a time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* level = Make("Level");
        Truck* truck = c.build(*this, level->transform);
        engine.Step();

        EXPECT_EQ(engine.FindObjectOfType<Truck>(), c.foundByDefault ? truck : nullptr);
        EXPECT_EQ(engine.FindObjectsOfType<Truck>().size(), c.foundByDefault ? 1u : 0u);
        EXPECT_EQ(engine.FindObjectOfType<Truck>(true), truck) << "inactive ones on request";
        // A search by base class finds derived components too. The truck is the only Behaviour the
        // case adds, so the answer is unambiguous.
        EXPECT_EQ(engine.FindObjectOfType<engine::Behaviour>(true), truck) << "by base type";

        engine.Destroy(level);
        // Destroy is carried out at the end of a frame. Without this step the next case would
        // still find the old truck.
        engine.Step();
    }
}

// Sets up a with child b, then c on an inactive object, then d, and e in a second scene. The
// expected lists follow that order: down through a root and its children, then the next root, then
// the next scene.
TEST_F(FindByType, SceneOrderEachObjectBeforeItsChildrenAndNothingBeingDestroyed) {
    engine::GameObject* first = Make("First");
    Truck* a = AddTruck(first, true);
    Truck* b = AddTruck(Make("Child", first->transform), false);
    engine::GameObject* parked = Make("Parked");
    parked->SetActive(false);
    Truck* c = AddTruck(parked, true);
    Truck* d = AddTruck(Make("Last"), false);
    engine::Scene& other = engine.scenes.CreateScene("other");
    Truck* e = AddTruck(engine.CreateGameObject("Elsewhere", other), true);

    using Trucks = std::vector<Truck*>;
    // Trucks b and d are switched off and still listed, while c is left out because its object is
    // inactive.
    EXPECT_EQ(engine.FindObjectsOfType<Truck>(), (Trucks{a, b, d, e}));
    EXPECT_EQ(engine.FindObjectsOfType<Truck>(true), (Trucks{a, b, c, d, e}));
    EXPECT_EQ(first->GetComponentsInChildren<Truck>(), (Trucks{a, b})) << "the same rule";

    // Destroys only the component, so the object First and its child with b remain. Destroying the
    // object Parked on the next line takes c with it.
    engine.Destroy(a);
    engine.Destroy(parked);
    engine.Step();
    EXPECT_EQ(engine.FindObjectOfType<Truck>(true), b);
    EXPECT_EQ(engine.FindObjectsOfType<Truck>(true), (Trucks{b, d, e}));
}

// Being found and being called follow different rules: a disabled truck turns up in searches but
// gets no application notice.
TEST_F(FindByType, ApplicationNoticesReachOnlyRunningBehaviours) {
    Truck* running = AddTruck(Make("Running"), true);
    Truck* off = AddTruck(Make("Off"), false);
    engine.Step();
    engine.SendApplicationPause(true);
    EXPECT_EQ(running->pauses, 1);
    EXPECT_EQ(off->pauses, 0);
}

}  // namespace
