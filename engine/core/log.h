// The engine log: debug and error lines to stderr, an optional file and, for tests,
// capture sinks. Main thread only, like the rest of the engine.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void Write(LogLevel level, std::string_view text);

    // Writes every line to PATH as well (appending). Returns false with a reason when the
    // file cannot be opened.
    static bool OpenFile(const std::string& path, std::string* error);
    static void CloseFile();
    // Why the file opened last misses lines (a write or its closing failed: a full disk),
    // or "" when every line reached it. Kept after CloseFile.
    static const std::string& FileProblem();

    // Lines below this level are not written to stderr (files and sinks get everything).
    static void SetStderrLevel(LogLevel level);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every line written while it lives; tests read `lines`.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines.clear(); }

    std::vector<LogLine> lines;

  private:
    int _sinkId;
};

}  // namespace engine

// The names game code uses.
namespace Debug {
inline void Log(std::string_view text) {
    engine::Log::Write(engine::LogLevel::Debug, text);
}
inline void LogWarning(std::string_view text) {
    engine::Log::Write(engine::LogLevel::Warning, text);
}
inline void LogError(std::string_view text) {
    engine::Log::Write(engine::LogLevel::Error, text);
}
// Indexed placeholders, as in "{0} of {1}".
template <class... Args>
void LogFormat(std::string_view pattern, const Args&... args) {
    engine::Log::Write(engine::LogLevel::Debug, engine::Format(pattern, args...));
}
template <class... Args>
void LogErrorFormat(std::string_view pattern, const Args&... args) {
    engine::Log::Write(engine::LogLevel::Error, engine::Format(pattern, args...));
}
}  // namespace Debug
