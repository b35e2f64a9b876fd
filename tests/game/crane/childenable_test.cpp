// CHILDENABLE's tidy-up: every switched-off child moves under a new root "AllChild" in its
// order, the switched-on ones stay in theirs, also when several off ones follow each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/crane/childenable.h"
#include "support/engine_fixture.h"

namespace {

using Childenable = cqtest::EngineTest;

// Builds a holder from a pattern of on and off children, runs CheckChilds on it and compares the
// names left under the holder with those under the returned root. The names are read in child
// order, so comparing the lists checks the order as well as the membership.
std::vector<std::string> NamesUnder(const engine::GameObject& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.Children())
        names.push_back(child->Name());
    return names;
}

TEST_F(Childenable, MovesEveryInactiveChildUnderAllChildInOrder) {
    struct Case {
        const char* name;
        std::string pattern;  // one letter per child: 'o' on, 'x' off
        std::vector<std::string> staying, moved;
    };
    // Children are named by their place in the pattern: in "oxxox" the letters 0 and 3 are 'o', so
    // C0 and C3 stay while C1, C2 and C4 move.
    const Case cases[] = {
        {"mixed", "oxxox", {"C0", "C3"}, {"C1", "C2", "C4"}},
        {"all off", "xxx", {}, {"C0", "C1", "C2"}},
        {"all on", "oo", {"C0", "C1"}, {}},
        {"off first", "xo", {"C1"}, {"C0"}},
        {"no children", "", {}, {}},
    };
    for (const Case& c : cases) {
        engine::GameObject* holder = Make("Holder");
        for (size_t i = 0; i < c.pattern.size(); ++i) {
            engine::GameObject* child = Make(("C" + std::to_string(i)).c_str(), holder->transform);
            child->SetActive(c.pattern[i] == 'o');
        }
        auto* tidy = holder->AddComponent<game::CHILDENABLE>();
        engine::GameObject* allChild = tidy->CheckChilds();
        // The new root is expected even when nothing moves, as in "all on" and "no children".
        ASSERT_NE(allChild, nullptr) << c.name;
        EXPECT_EQ(allChild->Name(), "AllChild") << c.name;
        EXPECT_EQ(allChild->transform->Parent(), nullptr) << c.name << ": not a root";
        EXPECT_EQ(NamesUnder(*holder), c.staying) << c.name;
        EXPECT_EQ(NamesUnder(*allChild), c.moved) << c.name;
        for (const auto& moved : allChild->Children())
            EXPECT_FALSE(moved->ActiveSelf()) << c.name;
        engine.Destroy(holder);
        // allChild is a root of its own, so destroying the holder would not take it along.
        engine.Destroy(allChild);
        engine.Step();
    }
}

}  // namespace
