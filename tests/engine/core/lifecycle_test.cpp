// The order of lifecycle calls that game code relies on.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace {

using cqtest::Recorder;
using Journal = std::vector<std::string>;

// Fixture in which recorders on several objects write to one journal, so a test can compare the
// exact order of calls across the whole tree. The journal belongs to the test and is reached
// through a static pointer, which is set before any recorder is made.
class Lifecycle : public cqtest::EngineTest {
  public:
    Journal journal;

    void SetUp() override { Recorder::defaultJournal = &journal; }
    void TearDown() override {
        // Unloading makes the recorders write their last calls. The journal is a member of this
        // class and would be gone before the base class cleans up its engine.
        engine.scenes.UnloadAll();  // while the journal still exists
        Recorder::defaultJournal = nullptr;
    }

    // With an empty label the entries carry the object's name, as in A.Awake.
    Recorder* Add(engine::GameObject* object, const std::string& label = "") {
        auto* recorder = object->AddComponent<Recorder>();
        recorder->label = label;
        return recorder;
    }
    // Builds parent P with child C, both recording, while P is inactive.
    std::pair<engine::GameObject*, engine::GameObject*> Tree() {
        engine::GameObject* parent = Make("P");
        // Must come before the recorders are added: on an active object AddComponent wakes a
        // component at once, and the activation order could no longer be observed.
        parent->SetActive(false);
        engine::GameObject* child = Make("C", parent->transform);
        Add(parent);
        Add(child);
        return {parent, child};
    }
};

// Awake and OnEnable run inside AddComponent itself, while Start waits for the next frame and
// comes directly before the first Update.
TEST_F(Lifecycle, AddComponentOnActiveObjectWakesNowStartsNextFrame) {
    engine::GameObject* object = Make("A");
    Add(object);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
    engine.Step();
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

TEST_F(Lifecycle, ActivationRunsTopDownWithAwakeThenEnablePerObject) {
    auto [parent, child] = Tree();
    EXPECT_TRUE(journal.empty()) << "nothing wakes while inactive";
    parent->SetActive(true);
    // The parent gets both of its calls before the child gets its first. A child's Awake can
    // therefore rely on the parent's OnEnable having run.
    EXPECT_EQ(journal, (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST_F(Lifecycle, ScenariosTable) {
    struct Scenario {
        const char* name;
        std::function<void(Lifecycle&, engine::GameObject*, engine::GameObject*)> act;
        Journal expected;  // calls after the tree is active and has run one frame
    };
    const Scenario scenarios[] = {
        {"deactivate parent disables both, top-down",
         [](Lifecycle&, engine::GameObject* p, engine::GameObject*) { p->SetActive(false); },
         {"P.OnDisable", "C.OnDisable"}},
        {"deactivate child leaves parent alone",
         [](Lifecycle&, engine::GameObject*, engine::GameObject* c) { c->SetActive(false); },
         {"C.OnDisable"}},
        {"disable a behaviour then enable it again: no second Awake or Start",
         [](Lifecycle& t, engine::GameObject* p, engine::GameObject*) {
             auto* r = p->GetComponent<Recorder>();
             // Switching off and on moves P behind C in the update order, which is why the
             // expected list has C.Update first.
             r->SetEnabled(false);
             r->SetEnabled(true);
             t.engine.Step();
         },
         {"P.OnDisable", "P.OnEnable", "C.Update", "P.Update"}},
        {"destroy parent: deferred to end of frame, children go too",
         [](Lifecycle& t, engine::GameObject* p, engine::GameObject*) {
             // Only queues the removal, so both objects still get their Update in the coming
             // frame. After that the whole tree is disabled before anything in it is destroyed.
             t.engine.Destroy(p);
             t.journal.push_back("-- queued");
             t.engine.Step();
         },
         {"-- queued", "P.Update", "C.Update", "P.OnDisable", "C.OnDisable", "P.OnDestroy",
          "C.OnDestroy"}},
        {"delayed destroy waits its game time",
         [](Lifecycle& t, engine::GameObject*, engine::GameObject* c) {
             t.engine.Destroy(c, 0.04f);  // due between frames 2 and 3
             t.engine.Step();             // 1/60 s: not yet
             t.journal.push_back("-- one frame");
             // Frames 2 to 4. After frame 3 the clock is at 0.05 s, past the 0.04 s delay, so C
             // still updates in that frame and goes at its end. Frame 4 has only P.
             t.engine.Step(3);
         },
         {"P.Update", "C.Update", "-- one frame", "P.Update", "C.Update", "P.Update", "C.Update",
          "C.OnDisable", "C.OnDestroy", "P.Update"}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        journal.clear();
        auto [parent, child] = Tree();
        // Some scenarios destroy the parent, which would leave the plain pointer dangling. The Ref
        // reads null in that case.
        engine::Ref<engine::GameObject> parentRef(parent);
        parent->SetActive(true);
        // Gets Start and the first Update out of the way, so the expected lists hold only what the
        // scenario causes.
        engine.Step();
        journal.clear();
        scenario.act(*this, parent, child);
        // Updates run in start order: the parent started first... unless the table says so.
        EXPECT_EQ(journal, scenario.expected);
        if (parentRef)
            engine.Destroy(parentRef.Get());
        // Carries out the queued Destroy, so the next scenario starts without an old tree whose
        // updates would land in its journal.
        engine.Step();
    }
}

// The frames spent inactive leave no trace. The first activation then gives the same four calls as
// a component added to an active object.
TEST_F(Lifecycle, ObjectCreatedInactiveWakesWhenFirstActivated) {
    engine::GameObject* object = Make("A");
    object->SetActive(false);
    Add(object);
    engine.Step(3);
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

// Awake depends only on the object being active, while OnEnable and Start also need the behaviour
// to be enabled. Enabling it later supplies the missing calls without a second Awake.
TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotStart) {
    engine::GameObject* object = Make("A");
    object->SetActive(false);
    Recorder* recorder = Add(object);
    recorder->SetEnabled(false);
    object->SetActive(true);
    engine.Step(2);
    EXPECT_EQ(journal, (Journal{"A.Awake"}));
    recorder->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

// A behaviour that adds another object in its Update: the newcomer starts next frame.
class Spawner : public engine::Behaviour {
  public:
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
        // Limits the spawning to the first Update. Otherwise a further object would appear in the
        // second frame and add its calls to the journal.
        if (spawned)
            return;
        spawned = true;
        // Awake and OnEnable of the new object run here, in the middle of the spawner's Update.
        // The recorder reaches the journal through the static default.
        GetEngine().CreateGameObject("N")->AddComponent<Recorder>();
    }
};

TEST_F(Lifecycle, ObjectsAddedDuringAFrameStartNextFrame) {
    auto* spawner = Make("S")->AddComponent<Spawner>();
    spawner->journal = &journal;
    engine.Step();
    EXPECT_EQ(journal, (Journal{"N.Awake", "N.OnEnable"}));
    engine.Step();
    EXPECT_EQ(journal, (Journal{"N.Awake", "N.OnEnable", "N.Start", "N.Update"}));
}

// Deactivating its own object from Awake stops the rest of the activation.
class SelfDeactivator : public engine::Behaviour {
  public:
    void Awake() override { gameObject->SetActive(false); }
};

TEST_F(Lifecycle, ReentrantDeactivationDuringAwakeIsSafe) {
    engine::GameObject* object = Make("A");
    object->SetActive(false);
    // Added before the recorder, so its Awake switches the object off while the recorder and the
    // child are still waiting to be woken.
    object->AddComponent<SelfDeactivator>();
    Add(object);
    engine::GameObject* child = Make("C", object->transform);
    Add(child);
    object->SetActive(true);
    // The activation must notice the change and stop. If it carried on, A and C would be woken
    // although their object is inactive again.
    EXPECT_FALSE(object->ActiveInHierarchy());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(journal.empty()) << "later components never woke";
}

TEST_F(Lifecycle, KeptAcrossSceneLoadsWhenMarked) {
    engine::GameObject* kept = Make("Kept");
    engine.DontDestroyOnLoad(kept);
    // Refs and not plain pointers, because the test has to ask after the unload which of the two
    // objects is still alive.
    engine::Ref<engine::GameObject> keptRef(kept);
    engine::Ref<engine::GameObject> goneRef(Make("Gone"));
    engine.scenes.CreateScene("other");
    // Unloading the test scene takes its objects but not the kept one.
    ASSERT_TRUE(engine.scenes.UnloadSceneAsync("test"));
    engine.Step();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
}

TEST_F(Lifecycle, RefReadsNullOnceDestroyed) {
    engine::GameObject* object = Make("A");
    Recorder* recorder = Add(object);
    engine::Ref<engine::GameObject> objectRef(object);
    engine::Ref<Recorder> componentRef(recorder);
    // Destroying the object takes its components too, so both Refs must turn null in the same
    // frame.
    engine.Destroy(object);
    EXPECT_TRUE(objectRef) << "alive until the end of the frame";
    engine.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    // A new object reusing the slot is not mistaken for the old one.
    engine::GameObject* next = Make("B");
    EXPECT_FALSE(objectRef);
    EXPECT_NE(objectRef.Get(), next);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsTheObject) {
    engine::GameObject* object = Make("A");
    Recorder* recorder = Add(object);
    engine.Step();
    journal.clear();
    engine.Destroy(recorder);
    engine.Step();
    // The component still gets the Update of the frame in which it was destroyed. Its OnDisable
    // and OnDestroy follow at the end of that frame.
    EXPECT_EQ(journal, (Journal{"A.Update", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, ComponentLookupsFollowTheHierarchy) {
    auto [parent, child] = Tree();
    // Switched off itself, so the child stays inactive when the parent is activated on the next
    // line.
    child->SetActive(false);
    parent->SetActive(true);
    // The search in children begins with the object itself, so the parent's own recorder comes
    // first.
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), parent->GetComponent<Recorder>());
    EXPECT_EQ(parent->GetComponentsInChildren<Recorder>().size(), 1u) << "inactive child skipped";
    EXPECT_EQ(parent->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search in parents also begins with the object itself, and it finds the child's recorder
    // even though the child is inactive.
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), child->GetComponent<Recorder>());
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), parent->GetComponent<Recorder>());
    EXPECT_EQ(engine.Find("P/C"), nullptr) << "inactive objects are not found";
    child->SetActive(true);
    EXPECT_EQ(engine.Find("P/C"), child);
    // Find takes either a path from the root or a bare name, and a bare name also matches an
    // object further down the tree.
    EXPECT_EQ(engine.Find("C"), child);
}

}  // namespace
