// Moving an unreadable preference-store file out of the way, so a fresh store can start
// without destroying what the player had (someone may still recover it).
#pragma once

#include <string>

namespace engine {

// Local time as "20261222-231500", the stamp put on moved-aside files.
std::string MoveAsideStamp();

// Renames PATH to "PATH.corrupt-STAMP" (adding "-2", "-3"... when that name is taken; an
// existing file is never replaced). The store's "-wal" and "-shm" companions travel with it
// under the same new name; empty companions are removed. Returns false with a reason when
// the file cannot be moved.
bool MoveAside(const std::string& path, const std::string& stamp, std::string* movedTo,
               std::string* error);

// Renames FROM to TO unless TO exists. Returns 0, EEXIST when TO is taken, or the errno of
// the failure. Falls back to a checked plain rename on file systems without RENAME_NOREPLACE.
int RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace engine
