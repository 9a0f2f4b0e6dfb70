#pragma once

#include <QString>

#include <filesystem>

#include "app/text/QtText.h"

namespace tolvane::app {

// A launch target's file extension without its dot, lower-cased ("exe", "app"); empty without one.
inline QString lowerExtension(const std::filesystem::path& path) {
    return qtText(path.extension().string()).mid(1).toLower();
}

}  // namespace tolvane::app
