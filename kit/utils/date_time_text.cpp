// Formatting and exact parsing of local moments by yyyy/MM/dd/HH/mm/ss patterns.
#include "kit/utils/date_time_text.h"

#include <array>

namespace Kite {

namespace {
using namespace std::chrono;

// Converts between moments and text by walking the pattern with one splitter, Tokens, which hands
// a visitor one field or literal at a time. Formatting appends each piece to its output, while
// parsing consumes the matching characters of the text. Parsing only collects numbers;
// MakeLocalDateTime then decides whether they name a real moment. The first six enumerators must
// keep their order, because parsing uses them as indexes into its array of values.
enum class Field { Year, Month, Day, Hour, Minute, Second, Literal };

struct Token {
    Field field;
    int width;     // digits of a field
    char literal;  // for Literal
};

// Splits PATTERN into fields and literal characters.
template <class Visit>
void Tokens(std::string_view pattern, Visit&& visit) {
    // Matching is case-sensitive, which keeps MM (month) apart from mm (minute). Letters that do
    // not complete an entry are literals: in "M/dd" the M stands for itself.
    static constexpr std::array<std::pair<std::string_view, Field>, 6> kFields = {{
        {"yyyy", Field::Year},
        {"MM", Field::Month},
        {"dd", Field::Day},
        {"HH", Field::Hour},
        {"mm", Field::Minute},
        {"ss", Field::Second},
    }};
    size_t i = 0;
    while (i < pattern.size()) {
        bool matched = false;
        for (const auto& [letters, field] : kFields) {
            if (pattern.substr(i, letters.size()) == letters) {
                // A visitor that returns false ends the walk, so parsing stops at the first
                // mismatch.
                if (!visit(Token{field, static_cast<int>(letters.size()), 0}))
                    return;
                i += letters.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            if (!visit(Token{Field::Literal, 0, pattern[i]}))
                return;
            ++i;
        }
    }
}

void AppendDigits(std::string& out, int value, int width) {
    char digits[12];
    int count = 0;
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    // Digits are produced lowest first and read back in reverse: 7 at width 2 stores "7", pads one
    // zero and gives "07". Using do-while makes 0 yield a digit.
    do {
        digits[count++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && count < 11);
    for (int pad = count; pad < width; ++pad)
        out += '0';
    while (count > 0)
        out += digits[--count];
}
}  // namespace

std::optional<LocalDateTime> MakeLocalDateTime(int year, int month, int day, int hour, int minute,
                                               int second) {
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() refuses days past the month's end, such as 30 February; a second of 60 is refused
    // too.
    if (month < 1 || month > 12 || day < 1 || !date.ok() || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return LocalDateTime(local_days(date).time_since_epoch()) + hours(hour) + minutes(minute) +
           seconds(second);
}

std::string FormatDateTime(LocalDateTime moment, std::string_view pattern) {
    // Rounds down rather than towards zero, so a moment before 1970 keeps a non-negative time of
    // day: one hour before the epoch is 23:00 on 31 December 1969.
    auto day = floor<days>(moment);
    year_month_day date{day};
    hh_mm_ss<seconds> clock{floor<seconds>(moment - day)};
    std::string out;
    Tokens(pattern, [&](const Token& token) {
        switch (token.field) {
            case Field::Year:
                AppendDigits(out, static_cast<int>(date.year()), 4);
                break;
            case Field::Month:
                AppendDigits(out, static_cast<int>(unsigned(date.month())), 2);
                break;
            case Field::Day:
                AppendDigits(out, static_cast<int>(unsigned(date.day())), 2);
                break;
            case Field::Hour:
                AppendDigits(out, static_cast<int>(clock.hours().count()), 2);
                break;
            case Field::Minute:
                AppendDigits(out, static_cast<int>(clock.minutes().count()), 2);
                break;
            case Field::Second:
                AppendDigits(out, static_cast<int>(clock.seconds().count()), 2);
                break;
            case Field::Literal:
                out += token.literal;
                break;
        }
        return true;
    });
    return out;
}

std::optional<LocalDateTime> ParseDateTimeExact(std::string_view text, std::string_view pattern) {
    // Fields absent from the pattern keep these values, so "2024.05" read with "yyyy.MM" becomes
    // midnight on 1 May 2024.
    int values[6] = {1, 1, 1, 0, 0, 0};  // year, month, day, hour, minute, second
    size_t at = 0;
    bool ok = true;
    Tokens(pattern, [&](const Token& token) {
        if (token.field == Field::Literal) {
            ok = at < text.size() && text[at] == token.literal;
            ++at;
            return ok;
        }
        int value = 0;
        for (int digit = 0; digit < token.width; ++digit, ++at) {
            if (at >= text.size() || text[at] < '0' || text[at] > '9') {
                ok = false;
                return false;
            }
            value = value * 10 + (text[at] - '0');
        }
        values[static_cast<int>(token.field)] = value;
        return true;
    });
    // Text left over after the pattern is a failure as well: "2024x" does not match "yyyy".
    if (!ok || at != text.size())
        return std::nullopt;
    return MakeLocalDateTime(values[0], values[1], values[2], values[3], values[4], values[5]);
}

}  // namespace Kite
