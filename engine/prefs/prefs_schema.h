// The preference store's file layout: the table, and the marks that say a SQLite file is
// one of our stores and in which format. Internal to engine/prefs.
#pragma once

namespace engine::prefs_schema {

// Marks the file as ours ("CQPF"), so another program's database is never taken for a store.
constexpr long long kApplicationId = 0x43515046;
constexpr long long kVersion = 1;

// WITHOUT ROWID: the key is the only index, which keeps an upsert to one b-tree write.
constexpr const char* kCreate =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)"
    " WITHOUT ROWID;"
    "PRAGMA application_id = 1129402438;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1129402438);

}  // namespace engine::prefs_schema
