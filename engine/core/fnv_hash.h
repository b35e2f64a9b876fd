// FNV-1a, 64 bits: a small, fast, stable hash for telling files and texts apart (not for
// security). The same bytes give the same value on every machine and build.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class FnvHash {
  public:
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            _value ^= c;
            _value *= 0x100000001b3ull;
        }
    }
    uint64_t Value() const { return _value; }

  private:
    uint64_t _value = 0xcbf29ce484222325ull;
};

}  // namespace engine
