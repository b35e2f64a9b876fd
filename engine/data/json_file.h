// Reads a JSON data file; a problem comes back as one message naming the file and, for
// a syntax error, the line and column.
#pragma once

#include <string>

#include "engine/core/reflection.h"

namespace engine {

bool ReadJsonFile(const std::string& path, Json& out, std::string* error);
bool ParseJsonText(const std::string& text, const std::string& fileForMessages, Json& out,
                   std::string* error);
bool FileExists(const std::string& path);

}  // namespace engine
