// CustomDebug: the kit's developer log. Every line starts with the kit's tag and ": ".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {
class Object;
}

namespace Kite {

class CustomDebug {
  public:
    static constexpr std::string_view SDKName = "<color=#FFD900>Kite</color>";

    static void Log(std::string_view message);
    static void Log(const char* message) {
        Log(message != nullptr ? std::string_view(message) : "");
    }
    static void Log(std::nullptr_t) { Log(std::string_view()); }
    template <class T>
    static void Log(const T& message) {
        Log(std::string_view(engine::ToText(message)));
    }
    // Our log has no object links; the context is accepted for callers written that way.
    static void Log(std::string_view message, const engine::Object* context);

    static void LogError(std::string_view message);
    static void LogError(const char* message) {
        LogError(message != nullptr ? std::string_view(message) : "");
    }
    static void LogError(std::nullptr_t) { LogError(std::string_view()); }
    static void LogError(std::string_view message, const engine::Object* context);

    // Indexed placeholders ("{0}"), after the tag.
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        std::string pattern = std::string(SDKName) + ": " + std::string(format);
        engine::Log::Write(engine::LogLevel::Debug, engine::Format(pattern, args...));
    }

    // The tagged text of a line.
    static std::string Tagged(std::string_view message);
};

}  // namespace Kite
