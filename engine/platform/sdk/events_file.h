// The desktop sink of SDK records: every event becomes one JSON line appended to the events
// file, {"backend": ..., "event": ..., "values": {...in order...}, "time": game seconds};
// lifecycle calls (start-ups, switches) go to the engine log instead. Each line is flushed
// as it is written, so a killed run keeps what it sent.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sdk/sdk_record.h"

namespace engine::sdk {

class EventsFile final : public SdkRecordSink {
  public:
    // Opens PATH for appending, creating its folder. nullptr with a reason that says what to
    // do when it cannot.
    static std::shared_ptr<EventsFile> Open(const std::string& path, std::string* error);
    ~EventsFile() override;
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;

    void Write(const SdkRecord& record) override;
    const std::string& Path() const { return _path; }
    // Why events were lost (a full disk), or empty while every event was written: the
    // program asks at its end, so a run that lost events does not end as a success.
    const std::string& Problem() const { return _problem; }

    // One record as its line (without the newline).
    static std::string LineOf(const SdkRecord& record);

  private:
    EventsFile(std::FILE* file, std::string path) : _file(file), _path(std::move(path)) {}
    std::FILE* _file;
    std::string _path;
    std::string _problem;
};

// events.jsonl in the user's data folder, next to the preference store's default file.
std::optional<std::string> DefaultEventsPath(std::string* error);

}  // namespace engine::sdk
