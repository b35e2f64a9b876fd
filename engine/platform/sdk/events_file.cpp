// The events file: one flushed JSON line per event; calls to the log.
#include "engine/platform/sdk/events_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/prefs_location.h"

namespace engine::sdk {

namespace {
// Makes the folder the events file goes in (and its parents); the reason names the file.
bool EnsureEventsFolder(const std::string& path, std::string* error) {
    std::string folder, reason;
    if (MakeFolderFor(path, &folder, &reason))
        return true;
    *error = "cannot create the folder '" + folder + "' for the events file '" + path + "' (" +
             reason + "): give a writable path with --events PATH";
    return false;
}
}  // namespace

std::shared_ptr<EventsFile> EventsFile::Open(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "the events file path is empty: give --events PATH";
        return nullptr;
    }
    if (!EnsureEventsFolder(path, error))
        return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        *error = "cannot open the events file '" + path + "' for writing (" + std::strerror(errno) +
                 "): give a writable path with --events PATH";
        return nullptr;
    }
    return std::shared_ptr<EventsFile>(new EventsFile(file, path));
}

EventsFile::~EventsFile() {
    std::fclose(_file);
}

std::string EventsFile::LineOf(const SdkRecord& record) {
    OrderedJson line = {{"backend", record.backend},
                        {"event", record.name},
                        {"values", record.values},
                        {"time", record.time}};
    return line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

void EventsFile::Write(const SdkRecord& record) {
    if (record.kind == RecordKind::Call) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + string here.
        std::string text = "[SDK] ";
        text += record.backend;
        text += '.';
        text += record.name;
        if (!record.values.empty()) {
            text += ' ';
            text += record.values.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
        }
        Debug::Log(text);
        return;
    }
    std::string line = LineOf(record);
    line += '\n';
    bool ok = std::fwrite(line.data(), 1, line.size(), _file) == line.size();
    ok = std::fflush(_file) == 0 && ok;
    if (!ok && _problem.empty()) {
        // Said once; the game goes on without its events file and fails at its end.
        _problem = "cannot write to the events file '" + _path + "' (" + std::strerror(errno) +
                   "); later events are lost";
        Debug::LogError(_problem);
    }
}

std::optional<std::string> DefaultEventsPath(std::string* error) {
    std::optional<std::string> prefs = DefaultPrefsPath(error);
    if (!prefs)
        return std::nullopt;
    return (std::filesystem::path(*prefs).parent_path() / "events.jsonl").string();
}

}  // namespace engine::sdk
