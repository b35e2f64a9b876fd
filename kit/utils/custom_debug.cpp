// Tagged kit log lines.
#include "kit/utils/custom_debug.h"

namespace Kite {

// Both log levels build their line here before handing it to the engine log; the overloads that
// take a context object ignore it and forward to the plain ones. The extra 2 reserved is for ": ".
std::string CustomDebug::Tagged(std::string_view message) {
    std::string line;
    line.reserve(SDKName.size() + 2 + message.size());
    line.append(SDKName).append(": ").append(message);
    return line;
}

void CustomDebug::Log(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Debug, Tagged(message));
}

void CustomDebug::Log(std::string_view message, const engine::Object*) {
    Log(message);
}

void CustomDebug::LogError(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Error, Tagged(message));
}

void CustomDebug::LogError(std::string_view message, const engine::Object*) {
    LogError(message);
}

}  // namespace Kite
