// What the preference store promises to game code: typed keys with defaults, overwrites,
// deletes, odd keys and values, values kept across reopening, reads without allocation.
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "prefs_test_files.h"
#include "support/allocation/allocation_counter.h"

namespace {

using engine::PlayerPrefs;
using engine::PrefType;

class PrefsTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a store that
    // did not open.
    void SetUp() override { ASSERT_TRUE(prefs.Open(path, &error)) << error; }

    // After this, reads can only be answered from what reached the file, not from values kept in
    // memory.
    void Reopen() {
        prefs.Close();
        ASSERT_TRUE(prefs.Open(path, &error)) << error;
    }

    // The order of these members matters: `path` is built from `folder`, and `prefs`, declared
    // last, is destroyed first, so the store is closed before its folder object goes.
    prefs_test::TempFolder folder;
    std::string path = folder.File("prefs.db");
    std::string error;
    PlayerPrefs prefs;
};

// What each typed read of one key gives, with these defaults.
constexpr std::int32_t kIntDefault = -7;
// -7.5 is exact in binary, so the bitwise comparison in ExpectReads is fair to it.
constexpr float kFloatDefault = -7.5f;
constexpr const char* kStringDefault = "fallback";

// Fields left out of a row keep the defaults. {true, 42} therefore also says that the float and
// string reads of an int key must give their defaults.
struct Reads {
    bool has;
    std::int32_t intValue = kIntDefault;
    float floatValue = kFloatDefault;
    std::string stringValue = kStringDefault;
};

// The writes are a function so that each case can run them on a store emptied just before.
struct SemanticsCase {
    const char* name;
    std::function<void(PlayerPrefs&)> writes;
    Reads expected;
};

// Reads the key as all three types, whatever was written, so a value that leaks into another type
// is caught. CONTEXT is attached to each failure in here.
void ExpectReads(const PlayerPrefs& prefs, const Reads& expected, const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(prefs.HasKey("k"), expected.has);
    EXPECT_EQ(prefs.GetInt("k", kIntDefault), expected.intValue);
    // Bitwise, so the sign of zero counts.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat("k", kFloatDefault)),
              std::bit_cast<std::uint32_t>(expected.floatValue))
        << prefs.GetFloat("k", kFloatDefault) << " vs " << expected.floatValue;
    EXPECT_EQ(prefs.GetString("k", kStringDefault), expected.stringValue);
}

TEST_F(PrefsTest, TypedKeysWithDefaultsSurviveReopen) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const SemanticsCase cases[] = {
        {"missing key", [](PlayerPrefs&) {}, {false}},
        {"int", [](PlayerPrefs& p) { p.SetInt("k", 42); }, {true, 42}},
        {"float", [](PlayerPrefs& p) { p.SetFloat("k", 2.25f); }, {true, kIntDefault, 2.25f}},
        {"string",
         [](PlayerPrefs& p) { p.SetString("k", "hello"); },
         {true, kIntDefault, kFloatDefault, "hello"}},
        {"empty string is a value, not the default",
         [](PlayerPrefs& p) { p.SetString("k", ""); },
         {true, kIntDefault, kFloatDefault, ""}},
        {"int overwritten by int",
         [](PlayerPrefs& p) {
             p.SetInt("k", 1);
             p.SetInt("k", 2);
         },
         {true, 2}},
        {"int replaced by string",
         [](PlayerPrefs& p) {
             // A key holds one value of one type: after the string "5" is written, the int read
             // must give -7, neither the old 5 nor a parsed one.
             p.SetInt("k", 5);
             p.SetString("k", "5");
         },
         {true, kIntDefault, kFloatDefault, "5"}},
        {"string replaced by float",
         [](PlayerPrefs& p) {
             p.SetString("k", "x");
             p.SetFloat("k", 0.5f);
         },
         {true, kIntDefault, 0.5f}},
        {"float replaced by int",
         [](PlayerPrefs& p) {
             // 3.0f and 3 are equal as numbers but differ in type, so the second write must still
             // change what is stored.
             p.SetFloat("k", 3.0f);
             p.SetInt("k", 3);
         },
         {true, 3}},
        {"deleted",
         [](PlayerPrefs& p) {
             p.SetInt("k", 9);
             p.DeleteKey("k");
         },
         {false}},
        {"written again after delete",
         [](PlayerPrefs& p) {
             p.SetString("k", "old");
             p.DeleteKey("k");
             p.SetFloat("k", 1.5f);
         },
         {true, kIntDefault, 1.5f}},
        {"smallest int", [=](PlayerPrefs& p) { p.SetInt("k", kMin); }, {true, kMin}},
        {"largest int", [=](PlayerPrefs& p) { p.SetInt("k", kMax); }, {true, kMax}},
        {"negative zero over zero",
         [](PlayerPrefs& p) {
             // 0.0f == -0.0f is true, so a store that skipped writes of "equal" values would lose
             // the sign here.
             p.SetFloat("k", 0.0f);
             p.SetFloat("k", -0.0f);
         },
         {true, kIntDefault, -0.0f}},
        {"infinity", [=](PlayerPrefs& p) { p.SetFloat("k", -kInf); }, {true, kIntDefault, -kInf}},
        {"float needing all its bits",
         [](PlayerPrefs& p) { p.SetFloat("k", 0.1f); },
         {true, kIntDefault, 0.1f}},
    };
    for (const auto& c : cases) {
        // The cases share the key "k", so each must start from an empty store.
        ASSERT_TRUE(prefs.DeleteAll());
        c.writes(prefs);
        // Checked twice: first as the running game sees it, then from the reopened file. The label
        // tells which of the two failed.
        ExpectReads(prefs, c.expected, std::string(c.name) + ", live");
        Reopen();
        ExpectReads(prefs, c.expected, std::string(c.name) + ", after reopen");
    }
}

TEST_F(PrefsTest, AnyTextIsAKeyOrAValue) {
    // Each text serves as key and as value, 13 * 13 = 169 pairs. They try SQL, parameter and
    // format marks, control characters, UTF-8 and great length.
    const std::string texts[] = {
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "",
        " ",
        "Cash",
        "cash",  // keys are case-sensitive
        "Cash ",
        "?1",
        "NULL",
        "%s%n{0}",
        "line\nbreak\ttab",
        "Ünïcödé ключ 鍵 🚚",
        std::string(100000, 'x'),
    };
    for (const auto& key : texts) {
        for (const auto& value : texts) {
            ASSERT_TRUE(prefs.SetString(key, value));
            ASSERT_EQ(prefs.GetString(key, "missing"), value);
        }
        // The inner loop leaves the same last value under each key. Giving each key a value made
        // from its own name lets the check after reopening notice keys that were mixed up.
        ASSERT_TRUE(prefs.SetString(key, "<" + key + ">"));
    }
    Reopen();
    // Near twins such as "Cash", "cash" and "Cash " would lower this count if they were folded
    // into one key.
    EXPECT_EQ(prefs.Entries().size(), std::size(texts));
    for (const auto& key : texts) {
        // Only the first 40 bytes are printed, which keeps the 100,000-character key out of the
        // failure message.
        ASSERT_TRUE(prefs.HasKey(key)) << key.substr(0, 40);
        EXPECT_EQ(prefs.GetString(key, "missing"), "<" + key + ">") << key.substr(0, 40);
    }
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreForGood) {
    prefs.SetInt("a", 1);
    prefs.SetFloat("b", 2);
    prefs.SetString("c", "3");
    ASSERT_TRUE(prefs.DeleteAll());
    EXPECT_TRUE(prefs.Entries().empty());
    // An empty list before this could come from memory alone; reopening shows that the file was
    // emptied too.
    Reopen();
    EXPECT_TRUE(prefs.Entries().empty());
    EXPECT_FALSE(prefs.HasKey("a"));
    // An emptied store must still accept and keep new writes.
    ASSERT_TRUE(prefs.SetInt("a", 4));
    Reopen();
    EXPECT_EQ(prefs.GetInt("a"), 4);
}

TEST_F(PrefsTest, DeletingAMissingKeyChangesNothing) {
    prefs.SetInt("kept", 1);
    // Deleting a key that is not there counts as success, so callers need not ask HasKey first.
    EXPECT_TRUE(prefs.DeleteKey("never written"));
    Reopen();
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    EXPECT_EQ(prefs.Entries().size(), 1u);
}

TEST_F(PrefsTest, EntriesListEveryKeyWithItsTypeInKeyOrder) {
    // Written as b, a, c, so a list in the order of writing would fail the checks below.
    prefs.SetInt("b", 7);
    prefs.SetString("a", "text");
    prefs.SetFloat("c", 1.5f);
    prefs.SetInt("d", 1);
    // A deleted key must not remain as an entry, so three are expected from four writes.
    prefs.DeleteKey("d");
    Reopen();
    auto entries = prefs.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].Type(), PrefType::String);
    // std::get throws if the variant holds another type, so this also confirms that Type() agrees
    // with the stored value.
    EXPECT_EQ(std::get<std::string>(entries[0].value), "text");
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].Type(), PrefType::Int);
    EXPECT_EQ(std::get<std::int32_t>(entries[1].value), 7);
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].Type(), PrefType::Float);
    EXPECT_EQ(std::get<float>(entries[2].value), 1.5f);
    EXPECT_STREQ(engine::PrefTypeName(entries[2].Type()), "float");
}

TEST_F(PrefsTest, SaveMovesEveryWriteIntoTheMainFile) {
    for (int i = 0; i < 200; ++i)
        prefs.SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(prefs.Save());
    // The main file alone, without its write-ahead log, now holds everything.
    std::string copy = folder.File("copy.db");
    // The copy is taken while the store is still open, so it is Save and not closing that must
    // have moved the writes.
    prefs_test::WriteBytes(copy, prefs_test::ReadBytes(path));
    PlayerPrefs copied;
    ASSERT_TRUE(copied.Open(copy, &error)) << error;
    EXPECT_EQ(copied.Entries().size(), 200u);
    EXPECT_EQ(copied.GetInt("key199"), 199);
}

TEST_F(PrefsTest, ReadsDoNotAllocate) {
    for (int i = 0; i < 100; ++i) {
        prefs.SetInt("int" + std::to_string(i), i);
        prefs.SetFloat("float" + std::to_string(i), static_cast<float>(i));
    }
    // Plain C strings, so the loop itself builds no std::string. The long missing key would not
    // fit a usual small-string buffer, so a hidden conversion would show up as an allocation.
    const char* const keys[] = {"int5", "float7", "int99", "missing key that is rather long"};
    std::int64_t sum = 0;
    // Counted only after the writes above, which are free to allocate.
    long before = cqtest::AllocationCount();
    for (int round = 0; round < 1000; ++round) {
        for (const char* key : keys) {
            sum += prefs.GetInt(key, 1);
            sum += static_cast<std::int64_t>(prefs.GetFloat(key, 1.0f));
            sum += prefs.HasKey(key) ? 1 : 0;
        }
    }
    EXPECT_EQ(cqtest::AllocationCount() - before, 0);
    // Each round adds 5 + 1 + 1 for int5, 1 + 7 + 1 for float7, 99 + 1 + 1 for int99 and 1 + 1 + 0
    // for the missing key: 119, so 119,000 in all. The total shows that the counted reads also
    // gave the right values.
    EXPECT_EQ(sum, 1000 * (5 + 1 + 1 + (1 + 7 + 1) + 99 + 1 + 1 + (1 + 1)));
}

TEST_F(PrefsTest, NanIsRefusedAndTheOldValueKept) {
    engine::LogCapture log;
    prefs.SetFloat("speed", 2.0f);
    EXPECT_FALSE(prefs.SetFloat("speed", std::nanf("")));
    EXPECT_TRUE(log.ContainsError("NaN"));
    // The refused write must have left the file alone as well as the value in memory.
    Reopen();
    EXPECT_EQ(prefs.GetFloat("speed"), 2.0f);
}

TEST_F(PrefsTest, ASecondCopyOfTheGameCannotOpenTheSameStore) {
    PlayerPrefs second;
    std::string secondError;
    // SetUp already holds this store open, so a second open must fail even within the same
    // process.
    EXPECT_FALSE(second.Open(path, &secondError));
    EXPECT_NE(secondError.find("in use by another running copy"), std::string::npos) << secondError;
    EXPECT_NE(secondError.find(path), std::string::npos) << secondError;
    // The first copy is unharmed.
    EXPECT_TRUE(prefs.SetInt("still", 1));
    EXPECT_EQ(prefs.GetInt("still"), 1);
}

// A plain TEST, because the PrefsTest fixture would open its store before the body ran.
TEST(PrefsClosed, ReadsGiveDefaultsAndWritesFailLoudly) {
    engine::LogCapture log;
    PlayerPrefs prefs;
    EXPECT_FALSE(prefs.IsOpen());
    EXPECT_EQ(prefs.GetInt("a", 3), 3);
    EXPECT_FALSE(prefs.SetInt("a", 1));
    EXPECT_FALSE(prefs.DeleteAll());
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.ContainsError("not open"));
}

TEST(PrefsInMemory, WorksWithoutAFile) {
    prefs_test::TempFolder folder;
    auto previous = std::filesystem::current_path();
    // Any file created under a relative name would now land in this empty folder, where the Names
    // check finds it.
    std::filesystem::current_path(folder.Path());
    {
        // The inner scope destroys the store before the folder is checked, so files written on
        // closing would be found too.
        PlayerPrefs prefs(PlayerPrefs::kInMemory);
        EXPECT_TRUE(prefs.SetInt("a", 1));
        EXPECT_EQ(prefs.GetInt("a"), 1);
        // With no file to write to, Save still reports success, so game code needs no special
        // case.
        EXPECT_TRUE(prefs.Save());
    }
    EXPECT_TRUE(folder.Names().empty());
    // The working directory belongs to the whole process; it is put back for later tests and
    // before the folder object goes away.
    std::filesystem::current_path(previous);
}

}  // namespace
