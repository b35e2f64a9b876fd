// The self-registering manager base: who becomes the instance, who destroys itself, and
// when OnAwakened runs.
#include <gtest/gtest.h>

#include "engine/core/type_of.h"
#include "kit/utils/singleton.h"
#include "kit_fixture.h"

namespace {

using Game::Scripts::Utils::Singleton;

class Manager : public Singleton<Manager> {
  public:
    static inline int awakened = 0;
    int myAwakenings = 0;

  protected:
    void OnAwakened() override {
        Singleton<Manager>::OnAwakened();
        ++awakened;
        ++myAwakenings;
    }
};

// Looks the manager up from its own Awake, as a component that wakes earlier would.
class EarlyCaller : public engine::Behaviour {
  public:
    static inline engine::Ref<Manager> seen;
    void Awake() override { seen = Manager::Instance(); }
};

// A component beside a manager, counting its wake and first frame.
class Sibling : public engine::Behaviour {
  public:
    static inline int awoken = 0;
    static inline int started = 0;
    void Awake() override { ++awoken; }
    void Start() override { ++started; }
};

class SingletonTest : public kittest::KitTest {
  protected:
    void SetUp() override {
        Manager::awakened = 0;
        EarlyCaller::seen = nullptr;
    }
    // An inactive holder with the caller first and the manager after it, then activated:
    // the caller wakes before the manager.
    Manager* ActivateCallerThenManager() {
        engine::GameObject* holder = Make("Holder");
        holder->SetActive(false);
        Make("Caller", holder->transform)->AddComponent<EarlyCaller>();
        Manager* manager = Make("Manager", holder->transform)->AddComponent<Manager>();
        holder->SetActive(true);
        return manager;
    }
};

TEST_F(SingletonTest, FirstToWakeRegistersAndRunsOnAwakened) {
    Manager* first = Make("First")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance().Get(), first);
    EXPECT_EQ(first->myAwakenings, 1);
}

TEST_F(SingletonTest, SecondWakingWhileFirstLivesDestroysItsOwnObject) {
    Manager* first = Make("First")->AddComponent<Manager>();
    engine::GameObject* secondObject = Make("Second");
    secondObject->AddComponent<Manager>();
    engine::Ref<engine::GameObject> second(secondObject);
    engine.Step();
    EXPECT_FALSE(second) << "the second manager's object is destroyed";
    EXPECT_EQ(Manager::Instance().Get(), first);
    EXPECT_EQ(Manager::awakened, 1);
}

TEST_F(SingletonTest, ASecondCopysOtherComponentsNeitherWakeNorStart) {
    // A copy of a manager prefab arriving after the first: its other components must not
    // start their own work in the frame before the copy is gone.
    Make("First")->AddComponent<Manager>();
    engine::GameObject* copy = Make("Copy");
    copy->SetActive(false);
    copy->AddComponent<Manager>();
    copy->AddComponent<Sibling>();
    engine::Ref<engine::GameObject> copyRef(copy);
    Sibling::awoken = Sibling::started = 0;
    copy->SetActive(true);
    engine.Step();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(Manager::awakened, 1);
    EXPECT_EQ(Sibling::awoken, 0);
    EXPECT_EQ(Sibling::started, 0);
}

TEST_F(SingletonTest, FoundBeforeWakingKeepsRegistrationWithoutOnAwakened) {
    Manager* manager = ActivateCallerThenManager();
    EXPECT_EQ(EarlyCaller::seen.Get(), manager);
    EXPECT_EQ(Manager::Instance().Get(), manager);
    engine.Step();
    EXPECT_TRUE(engine::Ref<Manager>(manager)) << "not destroyed";
    EXPECT_EQ(manager->myAwakenings, 0);
}

TEST_F(SingletonTest, NothingFoundIsSearchedAgainLater) {
    EXPECT_FALSE(Manager::Instance());
    // The caller asks before the late manager wakes and registers: only a new search finds it.
    Manager* late = ActivateCallerThenManager();
    EXPECT_EQ(EarlyCaller::seen.Get(), late);
    EXPECT_EQ(late->myAwakenings, 0) << "found, so it did not register as a newcomer";
}

TEST_F(SingletonTest, DestroyedRegistrantIsReplacedOnlyByTheNextToWake) {
    Manager* first = Make("First")->AddComponent<Manager>();
    engine.Destroy(first->gameObject);
    engine.Step();
    EXPECT_FALSE(Manager::Instance());

    // A reference was stored, so the early caller's lookup does not search: it sees none,
    // and the manager then wakes into the empty place and runs OnAwakened.
    Manager* next = ActivateCallerThenManager();
    EXPECT_FALSE(EarlyCaller::seen);
    EXPECT_EQ(Manager::Instance().Get(), next);
    EXPECT_EQ(next->myAwakenings, 1);
}

TEST_F(SingletonTest, InactiveOrDisabledManagersAreNotFound) {
    engine::GameObject* off = Make("Off");
    off->SetActive(false);
    off->AddComponent<Manager>();
    EXPECT_FALSE(Manager::Instance());

    // A switched-off manager on an active object, asked for before it wakes.
    engine::GameObject* holder = Make("Holder");
    holder->SetActive(false);
    Make("Caller", holder->transform)->AddComponent<EarlyCaller>();
    Manager* disabled = Make("Disabled", holder->transform)->AddComponent<Manager>();
    disabled->SetEnabled(false);
    holder->SetActive(true);
    EXPECT_FALSE(EarlyCaller::seen) << "the search took the disabled manager";
    EXPECT_EQ(Manager::Instance().Get(), disabled) << "it registers itself once it wakes";
    EXPECT_EQ(disabled->myAwakenings, 1);
}

TEST(SingletonRuns, EachRunStartsWithoutRegistrations) {
    for (int run = 0; run < 2; ++run) {
        engine::Engine engine;
        Kite::ServicesBinding binding(engine);
        engine::Scene& scene = engine.scenes.CreateScene("run");
        Manager* manager = engine.CreateGameObject("M", scene)->AddComponent<Manager>();
        EXPECT_EQ(Manager::Instance().Get(), manager) << "run " << run;
        EXPECT_EQ(manager->myAwakenings, 1);
    }
}

}  // namespace
