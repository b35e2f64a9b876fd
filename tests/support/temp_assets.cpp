/*
 * Makes uniquely named folders under the system's temporary directory, and fills and removes the
 * one a TempAssets owns.
 */
#include "support/temp_assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace cqtest {

std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so pattern holds the created folder's path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

TempAssets::TempAssets() : _dir(MakeTempDir("cq-assets")) {}

TempAssets::~TempAssets() {
    // Given an error code, remove_all reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
}

void TempAssets::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path path = std::filesystem::path(_dir) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void TempAssets::CopyShipped() const {
    std::filesystem::copy(CQ_ASSETS_DIR, _dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

}  // namespace cqtest
