#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Debug;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (level >= state.stderrLevel) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (state.file != nullptr) {
        std::fprintf(state.file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()),
                     text.data());
        std::fflush(state.file);
    }
    if (!state.sinks.empty()) {
        LogLine line{level, std::string(text)};
        // A sink may remove itself; walk a copy of the ids.
        auto sinks = state.sinks;
        for (auto& [id, sink] : sinks)
            sink(line);
    }
}

bool Log::OpenFile(const std::string& path, std::string* error) {
    CloseFile();
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        if (error != nullptr)
            *error = "cannot open log file '" + path + "' for writing";
        return false;
    }
    State().file = file;
    return true;
}

void Log::CloseFile() {
    if (State().file != nullptr) {
        std::fclose(State().file);
        State().file = nullptr;
    }
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    int id = state.nextSinkId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                               [id](const auto& entry) { return entry.first == id; }),
                sinks.end());
}

LogCapture::LogCapture() {
    _sinkId = Log::AddSink([this](const LogLine& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sinkId);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
