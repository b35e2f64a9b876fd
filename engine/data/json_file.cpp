#include "engine/data/json_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> FilesBelow(const std::string& dir, std::string_view extension) {
    std::vector<std::string> files;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        return files;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            break;
        if (!it->is_regular_file(error) || it->path().extension() != extension)
            continue;
        files.push_back(std::filesystem::relative(it->path(), dir, error).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ParseJsonText(const std::string& text, const std::string& fileForMessages, Json& out,
                   std::string* error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, column = 1;
        for (size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line ..: reason"
        size_t reason = what.rfind(": ");
        if (error != nullptr)
            *error = fileForMessages + ": line " + std::to_string(line) + ", column " +
                     std::to_string(column) + ": malformed JSON (" +
                     (reason != std::string::npos ? what.substr(reason + 2) : what) + ")";
        return false;
    }
}

bool ReadJsonFile(const std::string& path, Json& out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error != nullptr)
            *error = path + ": cannot be read (missing file or no permission)";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseJsonText(text.str(), path, out, error);
}

}  // namespace engine
