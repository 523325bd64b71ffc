// SPDX-License-Identifier: MIT
#include "app/LogClock.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace quelta::edge {
namespace {

// Checks, for each of several locales, the long time format without its zone and the texts of
// logDateText and logTimeText. The single parameterised test builds a QLocale from the case's name
// and compares all three expected strings. The cases mix 24-hour and AM/PM clocks, an AM/PM marker
// before the hour, year-first dates, and formats with a quoted literal suffix.
struct LocaleCase {
    const char* locale;
    const char* timeFormat; // the long time format without its zone
    const char* date;       // 15 December 2026, short format
    const char* time;       // 21:05:07
};

// Failures print only the locale. The instantiation's name generator also uses it, so tests are
// named like /ru_RU.
void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.locale;
}

class LogClockTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LogClockTest, dateIsShortAndTimeIsLongWithoutZone) {
    const QLocale locale(QString::fromUtf8(GetParam().locale));
    // The expected strings are UTF-8 literals with non-ASCII text, hence fromUtf8.
    EXPECT_EQ(longTimeFormatWithoutZone(locale), QString::fromUtf8(GetParam().timeFormat));
    EXPECT_EQ(logDateText(locale, QDate(2026, 12, 15)), QString::fromUtf8(GetParam().date));
    EXPECT_EQ(logTimeText(locale, QTime(21, 5, 7)), QString::fromUtf8(GetParam().time));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LogClockTest,
    testing::Values(LocaleCase{"ru_RU", "HH:mm:ss", "15.12.2026", "21:05:07"},
                    LocaleCase{"en_US", "h:mm:ss AP", "12/15/26", "9:05:07 PM"},
                    LocaleCase{"de_DE", "HH:mm:ss", "15.12.26", "21:05:07"},
                    LocaleCase{"sq_AL", "h:mm:ss AP", "15.12.26", "9:05:07 E PASDITES"},
                    LocaleCase{"be_BY", "HH:mm:ss", "15.12.26", "21:05:07"},
                    LocaleCase{"eu_ES", "HH:mm:ss", "26/12/15", "21:05:07"},
                    LocaleCase{"zh_HK", "APh:mm:ss", "15/12/2026", "下午9:05:07"},
                    LocaleCase{"bg_BG", "H:mm:ss 'ч'.", "15.12.26 г.", "21:05:07 ч."}),
    [](const auto& info) { return std::string(info.param.locale); });

} // namespace
} // namespace quelta::edge
