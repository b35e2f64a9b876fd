// The frame line's tokens and the header's escaping.
#include "engine/platform/input_recording.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Turns recorded events into the colon-separated tokens of a frame line and back, and escapes
// header text so that spaces and newlines cannot split it. AppendEventToken and ParseEventToken
// mirror each other: the tag comes first, then the fields in a fixed order, so a change to one
// form needs the same change in the other. Writing appends to the caller's string through small
// stack buffers; parsing splits the token, picks a branch by its tag and takes a number only if
// the whole field is one.
void AppendInt(std::string& out, long long value) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// Splits TEXT at ':' into at most N fields; returns how many there were.
int SplitFields(std::string_view text, std::string_view* fields, int n) {
    int count = 0;
    while (true) {
        size_t colon = text.find(':');
        // Tested before the write, so FIELDS is never filled past N. With N = 5, "pd:0:t:1:2:3"
        // stores five fields and returns 6, a count no branch of ParseEventToken accepts.
        if (count == n)
            return n + 1;  // more fields than expected
        // With no colon left, substr takes the rest, so even an empty text gives one (empty)
        // field.
        fields[count++] = text.substr(0, colon);
        if (colon == std::string_view::npos)
            return count;
        text.remove_prefix(colon + 1);
    }
}

bool ParseWhole(std::string_view text, int* value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The end test refuses trailing characters such as "12x", and ec covers empty text and
    // overflow. A minus sign passes, so callers test for negative ids themselves.
    return ec == std::errc() && end == text.data() + text.size();
}

const char* TagOf(RecordedEvent::Kind kind) {
    switch (kind) {
        case RecordedEvent::Kind::PointerDown:
            return "pd";
        case RecordedEvent::Kind::PointerMove:
            return "pm";
        case RecordedEvent::Kind::PointerUp:
            return "pu";
        case RecordedEvent::Kind::KeyDown:
            return "kd";
        case RecordedEvent::Kind::KeyUp:
            return "ku";
        case RecordedEvent::Kind::ScreenSize:
            return "screen";
        case RecordedEvent::Kind::Focus:
            return "focus";
        case RecordedEvent::Kind::Pause:
            return "pause";
        case RecordedEvent::Kind::Quit:
            return "quit";
    }
    return "?";
}

}  // namespace

void AppendFloat(std::string& out, float value) {
    char digits[32];
    // Without a precision, to_chars writes the fewest digits that read back to the same float,
    // whatever the locale: 1/60 becomes 0.016666668.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

bool ParseFloat(std::string_view text, float* value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // from_chars also reads "inf" and "nan", so finiteness needs its own test.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(*value);
}

void AppendEventToken(std::string& out, const RecordedEvent& event) {
    using Kind = RecordedEvent::Kind;
    out += TagOf(event.kind);
    switch (event.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
            out += ':';
            AppendInt(out, event.id);
            // Only a press carries the pointer kind, which gives pd five fields and pm and pu
            // four: a touch with id 0 at (540, 1170) is "pd:0:t:540:1170".
            if (event.kind == Kind::PointerDown)
                out += event.pointerKind == PointerKind::Mouse ? ":m" : ":t";
            out += ':';
            AppendFloat(out, event.value.x);
            out += ':';
            AppendFloat(out, event.value.y);
            break;
        case Kind::ScreenSize:
            out += ':';
            AppendFloat(out, event.value.x);
            out += ':';
            AppendFloat(out, event.value.y);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::Focus:
        case Kind::Pause:
            out += ':';
            AppendInt(out, event.id);
            break;
        case Kind::Quit:
            break;
    }
}

bool ParseEventToken(std::string_view token, RecordedEvent* event, std::string* what) {
    using Kind = RecordedEvent::Kind;
    std::string_view f[6];
    const int count = SplitFields(token, f, 5);
    // Returns false so that a branch can return it directly. By then the event may be partly
    // filled, so callers must not use it after a failure.
    auto fail = [&](const char* why) {
        *what = "event '" + std::string(token) + "' " + why;
        return false;
    };
    *event = RecordedEvent{};
    const std::string_view tag = f[0];
    if (tag == "pd" || tag == "pm" || tag == "pu") {
        const bool down = tag == "pd";
        // The count is settled before any field is read, so the indexes below refer to fields that
        // were really in the token.
        if (count != (down ? 5 : 4))
            return fail(down ? "needs pd:ID:t|m:X:Y" : "needs ID:X:Y after its tag");
        event->kind = down ? Kind::PointerDown : tag == "pm" ? Kind::PointerMove : Kind::PointerUp;
        if (!ParseWhole(f[1], &event->id) || event->id < 0)
            return fail("has a pointer id that is not a whole number, 0 or more");
        // Index of the x field: 2 for a move or release, 3 for a press, whose kind sits in
        // between.
        int at = 2;
        if (down) {
            if (f[2] != "t" && f[2] != "m")
                return fail("has a pointer kind other than t (touch) or m (mouse)");
            event->pointerKind = f[2] == "m" ? PointerKind::Mouse : PointerKind::Touch;
            at = 3;
        }
        if (!ParseFloat(f[at], &event->value.x) || !ParseFloat(f[at + 1], &event->value.y))
            return fail("has a position that is not two finite numbers");
        return true;
    }
    if (tag == "kd" || tag == "ku") {
        event->kind = tag == "kd" ? Kind::KeyDown : Kind::KeyUp;
        // Key::Count itself is refused too, so an accepted id is below the number of keys.
        if (count != 2 || !ParseWhole(f[1], &event->id) || event->id < 0 ||
            event->id >= static_cast<int>(Key::Count))
            return fail("needs a key number this build knows");
        return true;
    }
    if (tag == "screen") {
        event->kind = Kind::ScreenSize;
        if (count != 3 || !ParseFloat(f[1], &event->value.x) ||
            !ParseFloat(f[2], &event->value.y) || event->value.x < 1 || event->value.y < 1)
            return fail("needs a width and a height of 1 pixel or more");
        return true;
    }
    if (tag == "focus" || tag == "pause") {
        event->kind = tag == "focus" ? Kind::Focus : Kind::Pause;
        // Compared as text, so "01" or "true" is refused.
        if (count != 2 || (f[1] != "0" && f[1] != "1"))
            return fail("needs 0 or 1");
        event->id = f[1] == "1" ? 1 : 0;
        return true;
    }
    if (tag == "quit") {
        event->kind = Kind::Quit;
        // "quit:" splits into two fields and is refused as well.
        return count == 1 ? true : fail("takes no value");
    }
    return fail("is of no kind this build knows");
}

std::string EscapeText(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would make c >> 4 a negative index into kHex. A space
    // (0x20) becomes "%20"; '%' is escaped too, or the reader could not tell it from an escape.
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool UnescapeText(std::string_view text, std::string* out) {
    out->clear();
    // Takes capital digits only, the form EscapeText writes; "%2f" is refused.
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        // A '%' without two characters after it gives -1 here instead of reading past the end. On
        // failure OUT keeps what was decoded so far.
        int high = i + 1 < text.size() ? hex(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hex(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return false;
        *out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

}  // namespace engine
