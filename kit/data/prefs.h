// Prefs: the kit's own typed helpers over the preference store (flags as 1/0 integers,
// moments as text by a date-time pattern). Kit-internal: game code uses AdsPrefs and
// AnalyticsPrefs. None of these saves explicitly; the store commits every write.
#pragma once

#include <string_view>

#include "kit/utils/kite_services.h"

namespace Game::Scripts::Data {

class Prefs {
  public:
    static constexpr std::string_view DateTemplate = "yyyy.MM.dd";
    static constexpr std::string_view TimeTemplate = "yyyy.MM.dd HH.mm.ss";

    // True exactly when the integer under KEY is 1 (an absent key reads as DEFAULTVALUE).
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);

    // VALUE as text by FORMAT (see kit/utils/date_time_text.h).
    static void SetDateTime(std::string_view key, std::string_view format,
                            Kite::LocalDateTime value);
    // The moment stored under KEY by FORMAT, or DEFAULTVALUE when absent or not matching.
    static Kite::LocalDateTime GetDateTime(std::string_view key, std::string_view format,
                                           Kite::LocalDateTime defaultValue);

    // Plain store access for the kit's other helpers; with no store bound they log an
    // error and read the default / write nothing.
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
};

}  // namespace Game::Scripts::Data
