// Files for the preference-store tests: a private temporary folder per test and whole-file
// reads and writes.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace prefs_test {

// Gives each test a fresh directory that is deleted with its contents when the object leaves
// scope, and moves file contents as raw bytes, without newline translation. Copying is disabled,
// since two owners would delete the same directory.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six trailing X characters inside the buffer, so the pattern must be
        // a writable string; afterwards it holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "cq-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            _path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

    // Names of the files in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, so sorting makes the result comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path _path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace prefs_test
