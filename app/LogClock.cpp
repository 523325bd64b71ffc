// SPDX-License-Identifier: MIT
#include "LogClock.h"

namespace quelta::edge {

namespace {

// Drops every unquoted run of "t" (the time-zone field) from a time format.
QString withoutZoneField(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result.append(c);
    }
    return result;
}

// Tidies what the zone field leaves behind: empty brackets, a dangling comma, spaces.
QString tidied(QString format) {
    format.remove(QStringLiteral("()"));
    format.remove(QStringLiteral("[]"));
    format = format.trimmed();
    while (format.endsWith(QLatin1Char(','))) {
        format.chop(1);
        format = format.trimmed();
    }
    return format;
}

} // namespace

QString longTimeFormatWithoutZone(const QLocale& locale) {
    return tidied(withoutZoneField(locale.timeFormat(QLocale::LongFormat)));
}

QString logDateText(const QLocale& locale, const QDate& date) {
    return locale.toString(date, QLocale::ShortFormat);
}

QString logTimeText(const QLocale& locale, const QTime& time) {
    return locale.toString(time, longTimeFormatWithoutZone(locale));
}

} // namespace quelta::edge
