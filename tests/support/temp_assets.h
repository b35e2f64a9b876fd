// A throw-away assets folder for tests that load scenes, prefabs and resources.
#pragma once

#include <string>

namespace cqtest {

class TempAssets {
  public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes TEXT to assets/RELATIVE (folders made as needed).
    void Write(const std::string& relative, const std::string& text) const;
    // Copies the game's own assets in, over what is there: shipped data for a test to spoil.
    void CopyShipped() const;
    const std::string& Dir() const { return _dir; }

  private:
    std::string _dir;
};

// A fresh temporary directory path (created), removed by the caller.
std::string MakeTempDir(const std::string& prefix);

}  // namespace cqtest
