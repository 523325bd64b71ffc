// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& lines, std::ostream* out) {
    *out << '{';
    for (const QString& line : lines)
        *out << "\n  \"" << line.toStdString() << '"';
    *out << " }";
}

inline void PrintTo(const QColor& color, std::ostream* out) {
    *out << color.name().toStdString();
}
