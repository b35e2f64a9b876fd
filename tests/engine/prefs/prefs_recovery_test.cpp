// Files that are not a readable store are moved aside, never overwritten, and the game starts
// fresh with a warning; a readable store with a bad entry loses only that entry; files that
// cannot be used at all make Open fail with what to do.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/player_prefs.h"
#include "prefs_test_files.h"

namespace {

using engine::PlayerPrefs;
using prefs_test::ReadBytes;
using prefs_test::WriteBytes;

// A store with enough entries to span many pages.
void WriteRealStore(const std::string& path) {
    // The store goes out of scope when this helper returns, before callers cut the file or edit it
    // with SQL. The 500 values of 50 characters come to 25000 bytes, so half the file still ends
    // well past the header.
    PlayerPrefs prefs(path);
    for (int i = 0; i < 500; ++i) {
        // Each value can be worked out from its key number, which lets a test check surviving
        // entries without keeping a copy: key27 holds fifty 'b's, since 27 % 26 is 1.
        prefs.SetString("key" + std::to_string(i),
                        std::string(50, static_cast<char>('a' + i % 26)));
    }
}

// Edits the file through plain SQLite, going around PlayerPrefs, to produce states its own setters
// would not write. A failed ASSERT here returns from this helper only; the calling test carries on
// with the failure recorded.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "");
    // The message is allocated by SQLite and must go back through sqlite3_free, which accepts the
    // null left by a successful run.
    sqlite3_free(message);
    sqlite3_close(db);
}

struct UnreadableCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

TEST(PrefsRecovery, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    const UnreadableCase cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             std::string bytes(8192, '\0');
             // The pattern starts 11, 48, 85 and wraps at 256, so it cannot match the fixed text
             // that opens every SQLite file.
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(i * 37 + 11);
             WriteBytes(path, bytes);
         }},
        {"short text file", [](const std::string& path) { WriteBytes(path, "cash=100\n"); }},
        {"zero-length file", [](const std::string& path) { WriteBytes(path, ""); }},
        {"truncated store",
         [](const std::string& path) {
             WriteRealStore(path);
             std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"store cut inside its header",
         [](const std::string& path) {
             WriteRealStore(path);
             // A SQLite header is 100 bytes long, so 60 bytes keep the opening text but lose the
             // rest of the header.
             WriteBytes(path, ReadBytes(path).substr(0, 60));
         }},
        {"another program's database",
         [](const std::string& path) {
             // This is a perfectly valid SQLite file, so opening without an SQLite error is not
             // enough to accept it as a preference store.
             RunSql(path,
                    "CREATE TABLE scores(id INTEGER, name TEXT);"
                    "INSERT INTO scores VALUES(1, 'ann');");
         }},
        {"store without its table",
         [](const std::string& path) {
             WriteRealStore(path);
             RunSql(path, "DROP TABLE prefs; CREATE TABLE other(x);");
         }},
        {"store from a newer format",
         [](const std::string& path) {
             WriteRealStore(path);
             // The entries stay intact here; the version number alone must make the store refuse
             // the file rather than read a layout it does not know.
             RunSql(path, "PRAGMA user_version = 2;");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempFolder folder;
        const std::string path = folder.File("prefs.db");
        c.make(path);
        // Taken before Open, so the moved file can be compared with what was there before the
        // store touched anything.
        const std::string original = ReadBytes(path);

        engine::LogCapture log;
        PlayerPrefs prefs;
        std::string error;
        ASSERT_TRUE(prefs.Open(path, &error)) << error;

        // Exactly one file was moved aside, byte for byte.
        std::vector<std::string> moved;
        for (const auto& name : folder.Names()) {
            // A write-ahead log may travel with its database under the same prefix, so "-wal"
            // names are left out of the count of moved stores.
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
                moved.push_back(name);
            }
        }
        ASSERT_EQ(moved.size(), 1u);
        const std::string movedPath = folder.File(moved[0]);
        EXPECT_EQ(ReadBytes(movedPath), original);

        // One warning line names both files.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
        // The closing quote matters: the moved file's name begins with the store's path, so
        // without it the new name alone would satisfy this check.
        EXPECT_NE(log.lines[0].text.find("'" + path + "'"), std::string::npos) << log.lines[0].text;
        EXPECT_NE(log.lines[0].text.find("'" + movedPath + "'"), std::string::npos)
            << log.lines[0].text;

        // The fresh store is empty, works and reopens without complaint.
        EXPECT_TRUE(prefs.Entries().empty());
        ASSERT_TRUE(prefs.SetInt("Cash", 250));
        prefs.Close();
        // Drops the warning from the first open, so the check after reopening sees only new lines.
        log.Clear();
        ASSERT_TRUE(prefs.Open(path, &error)) << error;
        EXPECT_EQ(prefs.GetInt("Cash"), 250);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(ReadBytes(movedPath), original);
    }
}

// Counts rows in the file itself, including bad ones that PlayerPrefs reports as missing. The
// condition is pasted into the SQL unchanged, so "1" counts the whole table. The result is -1 if
// the query yields no row.
long long CountRows(const std::string& path, const std::string& where) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT count(*) FROM prefs WHERE " + where;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    long long count = -1;
    if (sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    // The statement must be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

struct BadEntryCase {
    const char* name;
    const char* sql;      // spoils one entry of a real store
    const char* key;      // the entry it spoils ("" when no write of ours can reach it)
    const char* warning;  // part of the warning
};

// Damage that leaves the file a readable store: only the bad entry is lost, and only until
// it is written again.
TEST(PrefsRecovery, ABadEntryCostsOnlyThatEntry) {
    // Type mark 0 means int and 1 means float. The out-of-range values are 4294967296, which is 2
    // to the 32nd, and 1e300, far above a float's limit of about 3.4e38. The blob key has the
    // bytes of the text 'key', but SQLite never treats a blob as equal to text, so a write by text
    // key cannot match that row.
    const BadEntryCase cases[] = {
        {"type mark of an int on text", "UPDATE prefs SET type = 0 WHERE key = 'key3'", "key3",
         "is marked int but holds text"},
        {"integer wider than 32 bits",
         "UPDATE prefs SET type = 0, value = 4294967296 WHERE key = 'key4'", "key4",
         "holds 4294967296, which does not fit a 32-bit int"},
        {"real number too large for a float",
         "UPDATE prefs SET type = 1, value = 1e300 WHERE key = 'key5'", "key5",
         "which does not fit a float"},
        {"float marked on an integer", "UPDATE prefs SET type = 1, value = 7 WHERE key = 'key6'",
         "key6", "is marked float but holds an integer"},
        {"unknown type mark", "UPDATE prefs SET type = 9 WHERE key = 'key7'", "key7",
         "unknown type mark '9'"},
        {"type mark that is not a number", "UPDATE prefs SET type = 'int' WHERE key = 'key8'",
         "key8", "unknown type mark 'int'"},
        {"key that is not text", "INSERT INTO prefs VALUES(x'6b6579', 0, 5)", "",
         "key 'key' is not text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempFolder folder;
        const std::string path = folder.File("prefs.db");
        WriteRealStore(path);
        RunSql(path, c.sql);
        const std::string badKey = c.key;
        // Each call has its own log capture, so the second open must produce its own single
        // warning and cannot pass on the first one's.
        auto openWithOneWarning = [&](PlayerPrefs& prefs) {
            engine::LogCapture log;
            std::string error;
            ASSERT_TRUE(prefs.Open(path, &error)) << error;
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
            EXPECT_NE(log.lines[0].text.find(c.warning), std::string::npos) << log.lines[0].text;
            EXPECT_NE(log.lines[0].text.find("'" + path + "'"), std::string::npos);
            if (!badKey.empty()) {
                EXPECT_NE(log.lines[0].text.find("'" + badKey + "'"), std::string::npos)
                    << log.lines[0].text;
            }
        };

        PlayerPrefs prefs;
        openWithOneWarning(prefs);
        for (const auto& name : folder.Names())
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "moved aside: " << name;
        for (int i = 0; i < 500; ++i) {
            const std::string key = "key" + std::to_string(i);
            if (key == badKey) {
                EXPECT_FALSE(prefs.HasKey(key));
                // Reads through two getters both fall back to the caller's default, so the entry
                // is missing whatever type is asked for, not merely of the wrong type.
                EXPECT_EQ(prefs.GetInt(key, -1), -1);
                EXPECT_EQ(prefs.GetString(key, "none"), "none");
            } else {
                EXPECT_EQ(prefs.GetString(key), std::string(50, static_cast<char>('a' + i % 26)))
                    << key;
            }
        }
        // Six cases spoil an existing entry, leaving 499. The blob case adds a 501st row that is
        // skipped, so the original 500 all remain.
        EXPECT_EQ(prefs.Entries().size(), badKey.empty() ? 500u : 499u);

        // Other writes leave the bad entry in the file, and it is reported again.
        ASSERT_TRUE(prefs.SetInt("Cash", 250));
        prefs.Close();
        openWithOneWarning(prefs);
        EXPECT_EQ(prefs.GetInt("Cash"), 250);

        // Writing the key replaces the entry (a key no write reaches goes with DeleteAll).
        if (badKey.empty()) {
            ASSERT_TRUE(prefs.DeleteAll());
        } else {
            // The new value may differ in type from the old row: key3 held text and now holds the
            // int 12. The silent reopen below shows that the bad row was replaced, not kept beside
            // the new one.
            ASSERT_TRUE(prefs.SetInt(badKey, 12));
        }
        prefs.Close();
        engine::LogCapture log;
        std::string error;
        ASSERT_TRUE(prefs.Open(path, &error)) << error;
        EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
        if (!badKey.empty()) {
            EXPECT_EQ(prefs.GetInt(badKey), 12);
        }
    }
}

TEST(PrefsRecovery, DeletingAnEntryThatReadsAsMissingRemovesItFromTheFile) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    WriteRealStore(path);
    // The value is still text but is now marked int, so the row stays in the file while the key
    // reads as missing.
    RunSql(path, "UPDATE prefs SET type = 0 WHERE key = 'key9'");
    PlayerPrefs prefs;
    std::string error;
    {
        engine::LogCapture log;
        ASSERT_TRUE(prefs.Open(path, &error)) << error;
        EXPECT_EQ(log.lines.size(), 1u);
    }
    ASSERT_FALSE(prefs.HasKey("key9"));
    // The delete has to reach the file even though HasKey is false. Returning early for a key that
    // is not loaded would leave the row behind, and its warning would come back on each open.
    ASSERT_TRUE(prefs.DeleteKey("key9"));
    prefs.Close();
    EXPECT_EQ(CountRows(path, "key = 'key9'"), 0);
    // 500 rows less one: the delete took the bad row and nothing else.
    EXPECT_EQ(CountRows(path, "1"), 499);
    engine::LogCapture log;
    ASSERT_TRUE(prefs.Open(path, &error)) << error;
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
}

// A store file deleted by hand can leave its write-ahead log behind; SQLite would replay
// that log into whatever file next takes the name.
TEST(PrefsRecovery, ALogLeftWithoutItsStoreIsNotReadIntoTheNewOne) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the log into the database and deletes it. This
    // setting turns that off, so the log outlives the connection.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "CREATE TABLE scores(id INTEGER); INSERT INTO scores VALUES(1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Confirms the setup: with an empty or absent log the rest of the test would prove nothing.
    ASSERT_GT(ReadBytes(path + "-wal").size(), 0u);
    std::filesystem::remove(path);

    engine::LogCapture log;
    PlayerPrefs prefs;
    std::string error;
    ASSERT_TRUE(prefs.Open(path, &error)) << error;
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
    EXPECT_TRUE(prefs.Entries().empty());
    ASSERT_TRUE(prefs.SetInt("Cash", 5));
    prefs.Close();
    // After a close the store's own log is gone too, so a leftover file of either origin would
    // show up here.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.db"}));
    ASSERT_TRUE(prefs.Open(path, &error)) << error;
    EXPECT_EQ(prefs.GetInt("Cash"), 5);
}

TEST(PrefsRecovery, MovingAsideNeverReplacesAnExistingFile) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    // A fixed stamp forces the name clash that would otherwise need two moves within the same
    // second.
    const std::string stamp = "20261222-231500";
    const std::string taken = path + ".corrupt-" + stamp;
    WriteBytes(taken, "moved earlier");
    WriteBytes(path, "first");
    WriteBytes(path + "-wal", "its log");
    WriteBytes(path + "-shm", "");

    std::string movedTo;
    std::string error;
    ASSERT_TRUE(engine::MoveAside(path, stamp, &movedTo, &error)) << error;
    // The plain name is taken, so numbering starts at 2; the second move below finds both names in
    // use and gets "-3".
    EXPECT_EQ(movedTo, taken + "-2");
    EXPECT_EQ(ReadBytes(taken), "moved earlier");
    EXPECT_EQ(ReadBytes(movedTo), "first");
    // The log travels with its database; the empty index is dropped.
    EXPECT_EQ(ReadBytes(movedTo + "-wal"), "its log");
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    EXPECT_FALSE(std::filesystem::exists(movedTo + "-shm"));

    // This time there is no log or index beside the file, so the move must also succeed without
    // them.
    WriteBytes(path, "second");
    ASSERT_TRUE(engine::MoveAside(path, stamp, &movedTo, &error)) << error;
    EXPECT_EQ(movedTo, taken + "-3");
    EXPECT_EQ(ReadBytes(movedTo), "second");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrefsRecovery, StampIsLocalDateAndTime) {
    std::string stamp = engine::MoveAsideStamp();
    // Eight date digits, a dash at index 8 and six time digits make 15 characters, as in
    // 20261222-231500.
    ASSERT_EQ(stamp.size(), 15u) << stamp;
    EXPECT_EQ(stamp[8], '-');
    for (size_t i = 0; i < stamp.size(); ++i) {
        if (i == 8)
            continue;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(stamp[i]))) << stamp;
    }
}

// Each case builds its own obstacle and returns the path that runs into it, because the blocked
// part may be a parent folder or the store path itself.
struct UnusableCase {
    const char* name;
    std::function<std::string(const prefs_test::TempFolder&)> makePath;  // returns store path
    const char* expected;                                                // part of the error
};

TEST(PrefsRecovery, UnusablePlaceFailsWithWhatToDo) {
    const UnusableCase cases[] = {
        {"folder blocked by a file",
         [](const prefs_test::TempFolder& folder) {
             WriteBytes(folder.File("data"), "a file, not a folder");
             return folder.File("data/cranequay/prefs.db");
         },
         "cannot create the folder"},
        {"path is a folder",
         [](const prefs_test::TempFolder& folder) {
             std::filesystem::create_directory(folder.File("prefs.db"));
             return folder.File("prefs.db");
         },
         "cannot open the preference store"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::TempFolder folder;
        const std::string path = c.makePath(folder);
        // Taken after makePath, so the obstacle itself belongs to the expected listing.
        const auto before = folder.Names();
        PlayerPrefs prefs;
        std::string error;
        EXPECT_FALSE(prefs.Open(path, &error));
        EXPECT_FALSE(prefs.IsOpen());
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("--prefs PATH"), std::string::npos) << error;
        EXPECT_EQ(folder.Names(), before);  // nothing moved or created
        // The constructor has no error parameter, so it reports the same failure by throwing. The
        // braces are needed: PlayerPrefs(path) as a statement would declare a new variable called
        // path.
        EXPECT_THROW(PlayerPrefs{path}, std::runtime_error);
    }
}

TEST(PrefsRecovery, ReadOnlyFileFailsWithWhatToDo) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    WriteRealStore(path);
    // Replaces all permission bits, leaving the owner read access only. The contents are a good
    // store, so the refusal comes from the missing write permission and not from damage.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    PlayerPrefs prefs;
    std::string error;
    EXPECT_FALSE(prefs.Open(path, &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

}  // namespace
