/*
 * Finds data files and turns their text into JSON, reporting failure through a return value and an
 * optional message. ReadJsonFile loads the whole file and passes it to ParseJsonText, which
 * measures nesting before it lets the parser run. Each refusal there carries a byte offset, which
 * Where converts to a line and column, so the text has to stay unchanged between parsing and
 * reporting.
 */
#include "engine/data/json_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/close_names.h"

namespace engine {

bool FileExists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> FilesBelow(const std::string& dir, std::string_view extension) {
    std::vector<std::string> files;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        return files;
    // The error_code forms do not throw; a walk that fails part way ends the loop and keeps the
    // names found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            break;
        if (!it->is_regular_file(error) || it->path().extension() != extension)
            continue;
        files.push_back(std::filesystem::relative(it->path(), dir, error).generic_string());
    }
    // Directory order is unspecified; sorting gives the same list on each run.
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

// Line and column (from 1) of byte OFFSET in TEXT.
std::string Where(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens more than kMaxJsonDepth lists and objects,
// or npos. Checked before parsing, so no deep file reaches code that recurses over it.
size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Brackets inside strings do not count. A backslash skips the character after it, so an
        // escaped quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 256th nested bracket passes and the 257th is reported.
            if (++depth > kMaxJsonDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// nlohmann's texts read "[json.exception.parse_error.101] parse error at line ..: reason";
// the reason is what a person needs.
std::string Reason(const std::string& what) {
    size_t reason = what.rfind(": ");
    if (reason != std::string::npos)
        return what.substr(reason + 2);
    // Without a ": " the text after the bracketed id is used, as in
    // "[json.exception.out_of_range.406] number overflow parsing '1e400'".
    size_t bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

}  // namespace

bool ParseJsonText(const std::string& text, const std::string& fileForMessages, Json& out,
                   std::string* error) {
    auto refuse = [&](size_t offset, const std::string& reason) {
        if (error != nullptr)
            *error = fileForMessages + ": " + Where(text, offset) + ": malformed JSON (" +
                     CutForMessage(reason) + ")";
        return false;
    };
    size_t deep = TooDeepAt(text);
    if (deep != std::string::npos)
        return refuse(deep, "lists and objects nest more than " + std::to_string(kMaxJsonDepth) +
                                " levels deep");
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1 and Where takes an offset from 0, so byte 5 becomes
        // offset 4; 0 stays 0.
        return refuse(e.byte > 0 ? e.byte - 1 : 0, Reason(e.what()));
    } catch (const Json::exception& e) {
        // A number too large for a double ("number overflow parsing '1e400'") comes without a
        // place: find the number it quotes.
        std::string reason = Reason(e.what());
        size_t quote = reason.find('\'');
        size_t offset = 0;
        if (quote != std::string::npos && reason.back() == '\'') {
            // The length drops both quotes: in "number overflow parsing '1e400'" the quote is at
            // 24 of 31 characters, leaving 5 for 1e400. If the text lacks it, the message points
            // to the start.
            size_t at = text.find(reason.substr(quote + 1, reason.size() - quote - 2));
            offset = at != std::string::npos ? at : 0;
        }
        return refuse(offset, reason);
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
