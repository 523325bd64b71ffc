// SPDX-License-Identifier: MIT
#include "TextEdge.h"

#include "store/Cp1251.h"

#include <QByteArray>

namespace quelta::edge {

using namespace quelta::store;

// One QChar per byte, so the result has exactly text.size() characters and the reserve is exact;
// an empty view gives an empty string.
QString fromCp1251(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const char byte : text) {
        // Every Windows-1251 character lies in the Basic Multilingual Plane.
        result.append(
            QChar(static_cast<char16_t>(cp1251ToUnicode(static_cast<unsigned char>(byte)))));
    }
    return result;
}

// The text goes through UTF-8 because the store's lossy converter reads UTF-8; that step supplies
// the "?".
std::string toCp1251(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8ToCp1251Lossy(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString errorBoxText(const QString& message) {
    // Example: "Нет файла" becomes "Нет файла.", "Нет файла." stays as it is, and an empty message
    // becomes ".".
    return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

} // namespace quelta::edge
