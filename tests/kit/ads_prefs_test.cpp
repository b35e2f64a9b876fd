// Stored flags and moments: the remove-ads entitlement, the timed remove-ads period and the
// date-time text they are kept in.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

#include "kit/data/ads_prefs.h"
#include "kit/data/analytics_prefs.h"
#include "kit/data/prefs.h"
#include "kit/utils/date_time_text.h"
#include "kit_fixture.h"

namespace {

using Game::Scripts::Data::AdsPrefs;
using Game::Scripts::Data::AnalyticsPrefs;
using Game::Scripts::Data::Prefs;
using std::chrono::hours;
using std::chrono::milliseconds;

// Dereferences the result unchecked, so the arguments must form a date and time that exist.
Kite::LocalDateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    return *Kite::MakeLocalDateTime(y, mo, d, h, mi, s);
}

class AdsPrefsTest : public kittest::KitTest {
  protected:
    // "Now" is 10:00:00.750 on 14 March 2024.
    void SetUp() override {
        // The extra 750 ms separates the clock from the stored text, which holds whole seconds,
        // and so shows where the fraction is kept or lost.
        Kite::Services::SetClock([] { return At(2024, 3, 14, 10) + milliseconds(750); });
    }
};

// The new end is the stored end plus the duration if that end is later than now, otherwise now
// plus the duration. With 24 hours, noon on the 15th becomes noon on the 16th, while an end on the
// 13th gives 10.00.00 on the 15th, the 750 ms being dropped by the text.
TEST_F(AdsPrefsTest, ExpandExtendsARunningPeriodOrStartsOneFromNow) {
    struct Case {
        const char* what;
        const char* stored;  // nullptr: no key
        const char* expected;
    };
    const Case cases[] = {
        {"running until tomorrow noon", "2024.03.15 12.00.00", "2024.03.16 12.00.00"},
        {"lapsed yesterday", "2024.03.13 12.00.00", "2024.03.15 10.00.00"},
        {"none stored", nullptr, "2024.03.15 10.00.00"},
        {"unreadable", "tomorrow", "2024.03.15 10.00.00"},
        {"ends exactly now (not later)", "2024.03.14 10.00.00", "2024.03.15 10.00.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty store. Otherwise the "none stored" row would find the end
        // written by the row before it.
        prefs.DeleteAll();
        if (c.stored != nullptr)
            prefs.SetString("no_ads_expires", c.stored);
        AdsPrefs::ExpandTimedNoAds(hours(24));
        EXPECT_EQ(prefs.GetString("no_ads_expires"), c.expected);
    }
}

TEST_F(AdsPrefsTest, ValidityAndPresenceOfTheTimedPeriod) {
    EXPECT_FALSE(AdsPrefs::HasTimedNoAds());
    EXPECT_FALSE(AdsPrefs::TimedNoAdsIsValid());
    // Despite its name the getter returns a moment, not a remaining time. With nothing stored that
    // moment is now, milliseconds included.
    EXPECT_EQ(AdsPrefs::GetTimedNoAdsExpiresIn(), At(2024, 3, 14, 10) + milliseconds(750));

    prefs.SetString("no_ads_expires", "2024.03.14 09.59.59");  // passed a second ago
    // Presence and validity are separate questions: a lapsed period still has its key until it is
    // removed.
    EXPECT_TRUE(AdsPrefs::HasTimedNoAds());
    EXPECT_FALSE(AdsPrefs::TimedNoAdsIsValid());

    // The stored end has passed, so the hour counts from now: 10:00:00.750 becomes 11:00:00.750,
    // is stored as 11.00.00 and reads back as exactly 11:00.
    AdsPrefs::ExpandTimedNoAds(hours(1));
    EXPECT_TRUE(AdsPrefs::TimedNoAdsIsValid());
    EXPECT_EQ(AdsPrefs::GetTimedNoAdsExpiresIn(), At(2024, 3, 14, 11));

    AdsPrefs::RemoveTimedNoAdsInfo();
    EXPECT_FALSE(prefs.HasKey("no_ads_expires"));
}

TEST_F(AdsPrefsTest, FlagsAreTrueExactlyWhenTheStoredIntegerIsOne) {
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [stored, expected] : cases) {
        prefs.SetInt("no_ads_purchased", stored);
        prefs.SetInt("analytics_first_launch", stored);
        EXPECT_EQ(AdsPrefs::NoAdsPurchased(), expected) << stored;
        EXPECT_EQ(AnalyticsPrefs::HasFirstLaunch(), expected) << stored;
        // The default of true applies to a missing key, not to an odd value, so a stored 2 still
        // reads as false.
        EXPECT_EQ(Prefs::GetBool("no_ads_purchased", true), expected) << stored;
    }
    prefs.SetString("no_ads_purchased", "1");  // text is not the flag's integer
    EXPECT_FALSE(AdsPrefs::NoAdsPurchased());

    AdsPrefs::SetNoAdsPurchased(true);
    AnalyticsPrefs::SetHasFirstPurchase(true);
    // The product id becomes the tail of the key, which gives each product its own counter.
    AnalyticsPrefs::SetPurchaseCount("golden_truck", 2);
    EXPECT_EQ(prefs.GetInt("no_ads_purchased"), 1);
    EXPECT_EQ(prefs.GetInt("analytics_first_purchase"), 1);
    EXPECT_EQ(prefs.GetInt("analytics_purchase_count_golden_truck"), 2);
    EXPECT_EQ(AnalyticsPrefs::GetPurchaseCount("golden_truck"), 2);
    // An id that looks like a placeholder is still an ordinary id. Nothing is stored under it, so
    // the count is 0 and not the 2 of golden_truck.
    EXPECT_EQ(AnalyticsPrefs::GetPurchaseCount("{0}"), 0);
}

// Field widths, separators and ranges must all match, and nothing may follow the text. One
// trailing space, a one-digit month or hour 24 makes the whole text unreadable.
TEST_F(AdsPrefsTest, DateTimeTextIsParsedExactlyAgainstItsPattern) {
    // No row holds this date, so a result that differs from it means the text was really parsed.
    const Kite::LocalDateTime fallback = At(2000, 1, 1, 0);
    struct Case {
        const char* text;
        bool readable;
    };
    const Case cases[] = {
        {"2024.02.29 23.59.59", true},  {"2023.02.29 10.00.00", false},  // no such day
        {"2024.1.05 10.00.00", false},  {"2024-01-05 10.00.00", false},
        {"2024.01.05 24.00.00", false}, {"2024.01.05 10.00.00 ", false},
        {"2024.01.05", false},          {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prefs.SetString("moment", c.text);
        Kite::LocalDateTime read = Prefs::GetDateTime("moment", Prefs::TimeTemplate, fallback);
        EXPECT_EQ(read != fallback, c.readable);
        if (c.readable) {
            EXPECT_EQ(Kite::FormatDateTime(read, Prefs::TimeTemplate), c.text);
        }
    }
    // The date pattern drops the time of day, so 18:30 is lost and the value reads back as
    // midnight.
    Prefs::SetDateTime("day", Prefs::DateTemplate, At(2024, 7, 4, 18, 30));
    EXPECT_EQ(prefs.GetString("day"), "2024.07.04");
    EXPECT_EQ(Prefs::GetDateTime("day", Prefs::DateTemplate, fallback), At(2024, 7, 4, 0));
}

// Uses no fixture, so no engine is bound and the flag has no store to read. The caller gets false
// and a logged error instead of a crash.
TEST(AdsPrefsUnbound, WithoutARunReadsTheDefaultAndSaysWhy) {
    engine::LogCapture log;
    EXPECT_FALSE(AdsPrefs::NoAdsPurchased());
    EXPECT_TRUE(log.ContainsError("Kite::Services"));
}

}  // namespace
