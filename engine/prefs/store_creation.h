// Creating a new preference-store file in one step: the store is built complete in a
// temporary file beside it and renamed into place, so a kill at any moment leaves either no
// store or a whole one, never an empty or half-made file that the next start would take for
// a damaged one.
#pragma once

#include <string>

namespace engine {

// The temporary name a store is built under before it takes its own.
std::string StoreBuildPath(const std::string& path);

// Builds an empty store at PATH, which must not exist. Log files left behind by a store that
// is gone are removed first (they would be read into the new one). When another copy of the
// game created PATH meanwhile, that file is kept and this returns true. Returns false with a
// reason (the SQLite or system failure and what to do) when the file cannot be made.
bool CreateStoreFile(const std::string& path, std::string* reason);

}  // namespace engine
