// Reads a JSON data file; a problem comes back as one message naming the file and the
// line and column: a syntax error, a number too large for a double, nesting too deep.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

// Lists and objects nested deeper than this are refused before parsing: no data file needs
// them, and code that walks a document recurses.
constexpr int kMaxJsonDepth = 256;

bool ReadJsonFile(const std::string& path, Json& out, std::string* error);
bool ParseJsonText(const std::string& text, const std::string& fileForMessages, Json& out,
                   std::string* error);
bool FileExists(const std::string& path);
// The files below DIR whose names end in EXTENSION (".json"), as paths relative to DIR with
// '/' between folders, sorted; none when DIR is not a folder.
std::vector<std::string> FilesBelow(const std::string& dir, std::string_view extension);

}  // namespace engine
