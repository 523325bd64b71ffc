// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// The date and time texts of the dialogue log, as the user's locale writes them: the short
// date format, and the long time format (hours, minutes and seconds with the locale's
// separators and its morning/afternoon marker where it uses a 12-hour clock).
namespace quelta::edge {

// The locale's long time format without its time-zone name, which is not part of the time.
QString longTimeFormatWithoutZone(const QLocale& locale);

QString logDateText(const QLocale& locale, const QDate& date);
QString logTimeText(const QLocale& locale, const QTime& time);

} // namespace quelta::edge
