/*
 * Sends each line to stderr, to the open log file and to the registered sinks, in that order, all
 * from one shared LogState. Only stderr filters by level. A failing file never stops the program:
 * the reason is kept in fileProblem and the other outputs go on.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    std::string filePath;
    std::string fileProblem;  // the first failed write to the file
    LogLevel stderrLevel = LogLevel::Debug;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Created on first use, so logging also works from the constructors of static objects in other
// files.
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

// Said once on stderr; the file gets no more lines (a full disk stays full) and the
// program asks FileProblem at its end.
void FileFailed(LogState& state) {
    // Built before the calls below, which may change errno.
    state.fileProblem = "cannot write to the log file '" + state.filePath + "' (" +
                        std::strerror(errno) + "); it misses lines from here on";
    std::fprintf(stderr, "error: %s\n", state.fileProblem.c_str());
    std::fclose(state.file);
    // Null makes Write skip the file and keeps CloseFile from closing it a second time.
    state.file = nullptr;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (level >= state.stderrLevel) {
        // The explicit length is needed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (state.file != nullptr) {
        bool written = std::fprintf(state.file, "%s%.*s\n", Prefix(level),
                                    static_cast<int>(text.size()), text.data()) >= 0;
        // Flushing each line brings a full disk to light at the line it hits and leaves nothing in
        // the buffer if the program crashes. The flush stands first in the condition so that it
        // runs even after a failed print.
        written = std::fflush(state.file) == 0 && written;
        if (!written)
            FileFailed(state);
    }
    if (!state.sinks.empty()) {
        LogLine line{level, std::string(text)};
        // A sink may remove itself; walk a copy of the ids.
        auto sinks = state.sinks;
        // A sink added by another sink gets its first line with the next Write.
        for (auto& [id, sink] : sinks)
            sink(line);
    }
}

bool Log::OpenFile(const std::string& path, std::string* error) {
    // The old file is closed even if the new one then fails to open, which leaves no file open and
    // the old fileProblem in place.
    CloseFile();
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        if (error != nullptr) {
            *error = "cannot open the log file '" + path + "' for writing (" +
                     std::strerror(errno) + "); give a writable path with --log PATH";
        }
        return false;
    }
    LogState& state = State();
    state.file = file;
    state.filePath = path;
    state.fileProblem.clear();
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    // Closing can fail as well, when buffered data is written out. The close comes before the
    // check of fileProblem so that it happens regardless, and an earlier problem is kept because
    // it tells where the gaps begin. Without an open file this does nothing.
    if (state.file != nullptr && std::fclose(state.file) != 0 && state.fileProblem.empty()) {
        state.fileProblem = "cannot write to the log file '" + state.filePath + "' (" +
                            std::strerror(errno) + "); its last lines are missing";
    }
    state.file = nullptr;
}

const std::string& Log::FileProblem() {
    return State().fileProblem;
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids count up and are not handed out again, so removing an old id cannot hit a newer sink.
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
    // The sink holds this object's address, so the object must stay in place and the destructor
    // must remove the sink.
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
    // Counts matching lines, not occurrences: a line holding the fragment twice counts once.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
