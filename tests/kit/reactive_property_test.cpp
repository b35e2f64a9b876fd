// Observable values: every assignment is announced, forced announcements leave the value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/data/reactive_property.h"

namespace {

using Game::Scripts::Data::ReactiveProperty;

TEST(ReactiveProperty, ConstructionIsSilentAndEveryAssignmentIsAnnounced) {
    ReactiveProperty<int> cash{5};
    std::vector<int> heard;
    cash.ValueChanged.AddListener([&](int value) { heard.push_back(value); });
    // Adding a listener does not replay the current value 5 to it; only later assignments are
    // heard.
    EXPECT_TRUE(heard.empty());

    cash.SetValue(7);
    cash.SetValue(7);  // equal values are announced too
    EXPECT_EQ(heard, (std::vector<int>{7, 7}));
    EXPECT_EQ(cash.Value(), 7);
    // The conversion operator gives the same value as Value().
    EXPECT_EQ(static_cast<int>(cash), 7);
}

TEST(ReactiveProperty, ForceFireAnnouncesTheArgumentAndKeepsTheValue) {
    ReactiveProperty<std::string> name{"y"};
    std::vector<std::string> heard;
    name.ValueChanged.AddListener([&](std::string value) { heard.push_back(value); });
    // The listener receives "x" while the property still holds "y", so a listener should use its
    // argument and not read the property back.
    name.ForceFireValueChanged("x");
    EXPECT_EQ(heard, (std::vector<std::string>{"x"}));
    EXPECT_EQ(name.Value(), "y");
}

TEST(ReactiveProperty, DefaultValuesAndTextForms) {
    // Without an argument the value is zero-initialised, not left indeterminate.
    EXPECT_EQ(ReactiveProperty<int>().Value(), 0);
    EXPECT_FALSE(ReactiveProperty<bool>().Value());
    EXPECT_EQ(ReactiveProperty<bool>(true).ToString(), "True");
    EXPECT_EQ(ReactiveProperty<float>(0.1f).ToString(), "0.1");
    // A null pointer prints a fixed word, while a set one is followed and prints what it points
    // to, here 3 and not an address.
    EXPECT_EQ(ReactiveProperty<std::shared_ptr<int>>().ToString(), "Null");
    EXPECT_EQ(ReactiveProperty<std::shared_ptr<int>>(std::make_shared<int>(3)).ToString(), "3");
    // A null character pointer has to be caught before it is treated as text, since reading
    // through it would be undefined.
    EXPECT_EQ(ReactiveProperty<const char*>(nullptr).ToString(), "Null");
}

// Character pointers are the exception to following a pointer: they print the full text, so "Quay"
// does not shrink to its first letter. Empty text stays empty and is not mistaken for null, and a
// char prints as the letter, not as 65.
TEST(ReactiveProperty, TextAndCharactersPrintAsThemselves) {
    char name[] = "Crane";
    EXPECT_EQ(ReactiveProperty<const char*>("Quay").ToString(), "Quay");
    EXPECT_EQ(ReactiveProperty<const char*>("").ToString(), "");
    EXPECT_EQ(ReactiveProperty<char*>(name).ToString(), "Crane");
    EXPECT_EQ(ReactiveProperty<std::string>("hook").ToString(), "hook");
    EXPECT_EQ(ReactiveProperty<char>('A').ToString(), "A");
    int count = 3;
    EXPECT_EQ(ReactiveProperty<int*>(&count).ToString(), "3") << "other pointers print the value";
}

TEST(ReactiveProperty, ValueOfAMissingPropertyIsAnArgumentErrorNamingIt) {
    const ReactiveProperty<int>* missing = nullptr;
    try {
        // ValueOf is static and takes a pointer, so a null property can be reported as an
        // exception instead of being dereferenced.
        ReactiveProperty<int>::ValueOf(missing);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'property'"), std::string::npos);
    }
    ReactiveProperty<int> present{4};
    EXPECT_EQ(ReactiveProperty<int>::ValueOf(&present), 4);
}

}  // namespace
