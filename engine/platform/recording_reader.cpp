// Reading and checking a recording file.
#include "engine/platform/recording_reader.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/fnv_hash.h"
#include "engine/core/format.h"

namespace engine {

namespace {

// Walks the file's lines; the last one counts only if a newline ends it.
class Lines {
  public:
    // Keeps a view, so the text must outlive this object and the lines it hands out.
    explicit Lines(std::string_view text) : _text(text) {}
    bool Next(std::string_view* line) {
        // A last line without its newline is not returned, so a file cut in the middle of a line
        // is reported as cut short, not as a damaged line.
        size_t end = _text.find('\n', _at);
        if (end == std::string_view::npos)
            return false;
        *line = _text.substr(_at, end - _at);
        _whole = _text.substr(_at, end + 1 - _at);
        _at = end + 1;
        // Counts from 1, so after a Next it is the number of the line just returned, as the error
        // messages need it.
        ++_number;
        return true;
    }
    // The line with its newline, as the hash takes it.
    std::string_view Whole() const { return _whole; }
    int Number() const { return _number; }
    bool AtEnd() const { return _at == _text.size(); }

  private:
    std::string_view _text;
    std::string_view _whole;
    size_t _at = 0;
    int _number = 0;
};

template <class T>
bool ParseNumber(std::string_view text, T* value) {
    // The whole text must be a number that fits T: "12x", an overflow, and "-1" for an unsigned T
    // all fail.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "NAME VALUE": the value, when the line is that.
bool Field(std::string_view line, std::string_view name, std::string_view* value) {
    // The size test comes first so that the character after the name can be read. That character
    // must be a space, so "prefs 2" is not taken for a "pref" line; "seed " gives an empty value.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ' ')
        return false;
    *value = line.substr(name.size() + 1);
    return true;
}

// Checks a recording in one pass: Read runs Header, then Frames, which hands the "end" line to
// End. A step that fails puts its message in _error and returns false, and its callers only pass
// the false on, so the first problem found is the one reported. The position and the frame count
// are never reset, so one Reader serves one Read.
class Reader {
  public:
    Reader(const std::string& path, std::string_view text) : _path(path), _lines(text) {}

    std::optional<Recording> Read(std::string* error) {
        Recording recording;
        // A recording that fails halfway is dropped whole; the caller never sees the part that was
        // read.
        if (!Header(recording.header) || !Frames(recording)) {
            *error = _error;
            return std::nullopt;
        }
        return recording;
    }

  private:
    // Returns false so that checks can end with it. The line named is the last one read, so call
    // it before moving on.
    bool Damaged(const std::string& what) {
        _error = Format("the recording '{0}' is damaged at line {1}: {2}; record the run again",
                        _path, _lines.Number(), what);
        return false;
    }
    bool CutShort() {
        _error = Format(
            "the recording '{0}' is cut short: it stops after frame {1} without its end line "
            "(the run that wrote it did not finish, or the file was cut); record the run again",
            _path, _frames);
        return false;
    }
    // The next line as NAME VALUE.
    bool Expect(std::string_view name, std::string_view* value) {
        std::string_view line;
        if (!_lines.Next(&line)) {
            _error = Format(
                "the recording '{0}' is cut short inside its header (no '{1}' line); "
                "record the run again",
                _path, name);
            return false;
        }
        if (!Field(line, name, value))
            return Damaged(Format("expected '{0} ...', found '{1}'", name, line));
        return true;
    }

    // The lines must come in exactly this order, and a new header line needs its place both here
    // and in the writer. The format line is checked first, so a file of another kind or format
    // gets its own message.
    bool Header(RecordingHeader& header) {
        std::string_view line, value;
        if (!_lines.Next(&line) || !Field(line, "cranequay-recording", &value)) {
            _error = Format(
                "'{0}' is not a cranequay recording (it does not start with "
                "'cranequay-recording'); give a file written with --record",
                _path);
            return false;
        }
        int version = 0;
        if (!ParseNumber(value, &version) || version != kRecordingFormatVersion) {
            _error = Format(
                "the recording '{0}' is in format '{1}'; this build reads format {2} "
                "only: replay it with the build that made it",
                _path, value, kRecordingFormatVersion);
            return false;
        }
        if (!Expect("version", &value))
            return false;
        header.build.version = value;
        if (!Expect("code", &value))
            return false;
        header.build.code = value;
        if (!Expect("assets", &value))
            return false;
        header.build.assets = value;
        if (!Expect("scene", &value))
            return false;
        if (!UnescapeText(value, &header.scene) || header.scene.empty())
            return Damaged("the scene's name is not valid text");
        if (!Expect("seed", &value))
            return false;
        if (!ParseNumber(value, &header.seed))
            return Damaged("the seed is not a whole number");
        if (!Expect("ads", &value))
            return false;
        header.ads = value;
        if (!Expect("headless", &value))
            return false;
        if (value != "0" && value != "1")
            return Damaged("headless is not 0 or 1");
        header.headless = value == "1";
        if (!Expect("screen", &value))
            return false;
        // Split at the first space: "1080 2340" gives 1080 and 2340. The npos test must come
        // first, since npos + 1 wraps to 0 and would read the whole value as the height. A third
        // number fails because ParseFloat wants the whole rest.
        size_t space = value.find(' ');
        if (space == std::string_view::npos ||
            !ParseFloat(value.substr(0, space), &header.screenSize.x) ||
            !ParseFloat(value.substr(space + 1), &header.screenSize.y) || header.screenSize.x < 1 ||
            header.screenSize.y < 1)
            return Damaged("the screen size is not a width and a height of 1 pixel or more");
        if (!Expect("clock", &value))
            return false;
        if (!ParseNumber(value, &header.clockStart))
            return Damaged("the clock is not a whole number");
        if (!Expect("prefs", &value))
            return false;
        size_t count = 0;
        if (!ParseNumber(value, &count))
            return Damaged("the count of preference entries is not a whole number");
        // Nothing is reserved from COUNT, so a number far too large simply fails at the first line
        // that is not a "pref" line.
        for (size_t i = 0; i < count; ++i) {
            if (!Expect("pref", &value) || !Pref(value, header.prefs))
                return false;
        }
        if (!_lines.Next(&line))
            return CutShort();
        if (line != "frames")
            return Damaged(Format("expected 'frames', found '{0}'", line));
        return true;
    }

    bool Pref(std::string_view text, std::vector<PrefEntry>& prefs) {
        size_t first = text.find(' ');
        // Passing npos on avoids a search from npos + 1, which is 0. For "int best%20score 3" the
        // spaces are at 3 and 16, so the key is the 12 characters from 4 and the value is "3".
        size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
        if (second == std::string_view::npos)
            return Damaged("a preference entry needs a type, a key and a value");
        std::string_view type = text.substr(0, first);
        // May be empty, which is a valid string entry but fails as an int or a float.
        std::string_view value = text.substr(second + 1);
        PrefEntry entry;
        if (!UnescapeText(text.substr(first + 1, second - first - 1), &entry.key) ||
            entry.key.empty())
            return Damaged("a preference key is not valid text");
        if (type == "int") {
            // The exact width matters: a number outside 32 bits is refused, not cut down.
            std::int32_t number = 0;
            if (!ParseNumber(value, &number))
                return Damaged(Format("the int entry '{0}' has no whole number", entry.key));
            entry.value = number;
        } else if (type == "float") {
            float number = 0;
            if (!ParseFloat(value, &number))
                return Damaged(Format("the float entry '{0}' has no number", entry.key));
            entry.value = number;
        } else if (type == "string") {
            std::string string;
            if (!UnescapeText(value, &string))
                return Damaged(Format("the string entry '{0}' is not valid text", entry.key));
            entry.value = std::move(string);
        } else {
            return Damaged(Format("'{0}' is not a preference type (int, float, string)", type));
        }
        // Entries keep the file's order, and a repeated key is kept as a second entry.
        prefs.push_back(std::move(entry));
        return true;
    }

    bool Frames(Recording& recording) {
        std::string_view line;
        std::string what;
        FnvHash hash;
        while (_lines.Next(&line)) {
            std::string_view end;
            // Tested before hashing, because the hash covers the frame lines only. A frame line
            // starts with a number, so it cannot be mistaken for the end.
            if (Field(line, "end", &end))
                return End(end, hash);
            hash.Add(_lines.Whole());
            RecordedFrame frame;
            // All events lie in one list, and a frame holds its start and count in it. The start
            // is taken before this line's events are added.
            frame.firstEvent = static_cast<uint32_t>(recording.events.size());
            size_t space = line.find(' ');
            // On a frame without events SPACE is npos and substr takes the whole line. ParseFloat
            // lets a minus sign through, hence the second test.
            if (!ParseFloat(line.substr(0, space), &frame.deltaTime) || frame.deltaTime < 0)
                return Damaged("a frame does not start with its seconds (0 or more)");
            // Each turn cuts off what was read and its space. In "0.016666668 pd:0:t:540:1170
            // pu:0:540:1170" the first space is at 11, the next at 15 of what is left, and the
            // last token ends the loop with npos. Two spaces in a row give an empty token, which
            // is refused.
            while (space != std::string_view::npos) {
                line.remove_prefix(space + 1);
                space = line.find(' ');
                RecordedEvent event;
                if (!ParseEventToken(line.substr(0, space), &event, &what))
                    return Damaged(what);
                recording.events.push_back(event);
            }
            frame.eventCount = static_cast<uint32_t>(recording.events.size()) - frame.firstEvent;
            recording.frames.push_back(frame);
            // Counted only once the line has parsed in full, so the message of CutShort names the
            // last complete frame.
            ++_frames;
        }
        return CutShort();
    }

    bool End(std::string_view text, const FnvHash& hash) {
        size_t space = text.find(' ');
        int count = -1;
        if (space == std::string_view::npos || !ParseNumber(text.substr(0, space), &count))
            return Damaged("the end line is not 'end FRAMES HASH'");
        // Compared before the hash, so lost or added frames get the clearer message.
        if (count != _frames) {
            return Damaged(
                Format("the end line counts {0} frames but the file holds {1}", count, _frames));
        }
        // Sixteen hex digits and the closing null. The comparison is of text, so the hash must be
        // in small letters with its leading zeros.
        char expected[17];
        std::snprintf(expected, sizeof expected, "%016llx",
                      static_cast<unsigned long long>(hash.Value()));
        if (text.substr(space + 1) != expected)
            return Damaged(
                "the frames do not match the hash on the end line (the file was "
                "changed or corrupted)");
        // Also catches a last line without a newline, which Next would not return.
        if (!_lines.AtEnd())
            return Damaged("there is text after the end line");
        return true;
    }

    std::string _path;
    Lines _lines;
    std::string _error;
    int _frames = 0;
};

}  // namespace

std::optional<Recording> ReadRecording(const std::string& path, std::string* error) {
    // Binary, so that no newline translation changes the bytes the hash is taken over.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = Format(
            "cannot read the recording '{0}' ({1}); give the path of a file written "
            "with --record",
            path, std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The view points into TEXT's buffer, which lives until Read has returned.
    return Reader(path, text.view()).Read(error);
}

}  // namespace engine
