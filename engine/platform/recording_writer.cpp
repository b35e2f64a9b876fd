// Writing a recording file.
#include "engine/platform/recording_writer.h"

#include <cerrno>
#include <cstring>

#include "engine/core/format.h"

namespace engine {

// Builds a recording as text and writes it to one file: a header block, a line per frame and an
// end line. Add gathers the tokens of the frame under way; EndFrame puts the frame's seconds in
// front of them, hashes the line and writes it. The first failed write is remembered and stops
// later ones, and Finish reports it. Open comes first and Finish last.
RecordingWriter::RecordingWriter() {
    _events.reserve(4096);
    _line.reserve(4096);
}

// Finds the file still open only when Finish was not called; it is then closed without an end
// line, so it is no whole recording.
RecordingWriter::~RecordingWriter() {
    if (_file != nullptr)
        std::fclose(_file);
}

bool RecordingWriter::Open(const std::string& path, const RecordingHeader& header,
                           std::string* error) {
    _path = path;
    _file = std::fopen(path.c_str(), "w");
    if (_file == nullptr) {
        *error = Format(
            "cannot write the recording file '{0}' ({1}); give a writable path with "
            "--record PATH",
            path, std::strerror(errno));
        return false;
    }
    std::string text = Format("cranequay-recording {0}\n", kRecordingFormatVersion);
    text += "version " + header.build.version + "\n";
    text += "code " + header.build.code + "\n";
    text += "assets " + header.build.assets + "\n";
    text += "scene " + EscapeText(header.scene) + "\n";
    text += "seed " + std::to_string(header.seed) + "\n";
    text += "ads " + header.ads + "\n";
    text += std::string("headless ") + (header.headless ? "1" : "0") + "\n";
    text += "screen ";
    AppendFloat(text, header.screenSize.x);
    text += ' ';
    AppendFloat(text, header.screenSize.y);
    text += "\nclock " + std::to_string(header.clockStart) + "\n";
    // The count goes ahead of the entries: two prefs give "prefs 2" and then two pref lines.
    text += "prefs " + std::to_string(header.prefs.size()) + "\n";
    for (const PrefEntry& entry : header.prefs) {
        text +=
            std::string("pref ") + PrefTypeName(entry.Type()) + " " + EscapeText(entry.key) + " ";
        switch (entry.Type()) {
            case PrefType::Int:
                text += std::to_string(std::get<std::int32_t>(entry.value));
                break;
            case PrefType::Float:
                AppendFloat(text, std::get<float>(entry.value));
                break;
            case PrefType::String:
                text += EscapeText(std::get<std::string>(entry.value));
                break;
        }
        text += '\n';
    }
    text += "frames\n";
    // A short write here does not fail Open. The errno stays in _failure, EndFrame then writes
    // nothing more, and Finish returns false with the reason.
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size())
        _failure = errno;
    return true;
}

void RecordingWriter::Add(const RecordedEvent& event) {
    // The space parts this token from the seconds or the token before it, so EndFrame can join the
    // pieces as they are.
    _events += ' ';
    AppendEventToken(_events, event);
}

void RecordingWriter::EndFrame(float deltaTime) {
    if (_file == nullptr)
        return;
    _line.clear();
    AppendFloat(_line, deltaTime);
    _line += _events;
    _line += '\n';
    _events.clear();
    // The hash covers the frame lines in order, newlines included, but not the header. It and the
    // frame count advance even after a failed write.
    _hash.Add(_line);
    ++_frames;
    if (_failure == 0 && std::fwrite(_line.data(), 1, _line.size(), _file) != _line.size())
        _failure = errno;
}

bool RecordingWriter::Finish(std::string* error) {
    if (_file == nullptr)
        return true;
    char end[64];
    std::snprintf(end, sizeof end, "end %d %016llx\n", _frames,
                  static_cast<unsigned long long>(_hash.Value()));
    if (_failure == 0 && std::fputs(end, _file) == EOF)
        _failure = errno;
    if (_failure == 0 && std::fflush(_file) != 0)
        _failure = errno;
    // The file is closed even after a failure, and a close error counts only when nothing failed
    // earlier, so the message names the first cause.
    if (std::fclose(_file) != 0 && _failure == 0)
        _failure = errno;
    _file = nullptr;
    if (_failure != 0) {
        *error = Format(
            "cannot write the recording file '{0}' ({1}); it is not a whole "
            "recording, record the run again",
            _path, std::strerror(_failure));
        return false;
    }
    return true;
}

}  // namespace engine
