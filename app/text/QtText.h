#pragma once

#include <QString>

#include <string_view>

namespace tolvane::app {

// Text of the core and emulation libraries, which is UTF-8, as a Qt string.
inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tolvane::app
