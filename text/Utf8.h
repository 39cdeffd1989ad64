#pragma once

#include <QString>
#include <string>
#include <string_view>

// The library's names and paths are std::strings of UTF-8 (or of whatever bytes the file system
// holds); Qt shows QStrings. Every crossing between the two goes through here, so the encoding
// is decided once. Bytes that are not UTF-8 show as replacement characters.
namespace text {

inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

} // namespace text
