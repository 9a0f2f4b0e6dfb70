#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tolvane::engine {

// What detection found of a Wine runtime.
struct WineInstallation {
    std::string runtimePath;        // the runtime's folder, or empty when no candidate folder exists
    bool hasRuntimeBinary = false;  // an executable Wine program was found in that folder
    std::optional<std::string> gamePortingToolkitPath;

    friend bool operator==(const WineInstallation&, const WineInstallation&) = default;
};

}  // namespace tolvane::engine

template <>
struct std::hash<tolvane::engine::WineInstallation> {
    std::size_t operator()(const tolvane::engine::WineInstallation& installation) const noexcept {
        std::size_t seed = std::hash<std::string>{}(installation.runtimePath);
        const auto mix = [&seed](std::size_t value) {
            seed ^= value + 0x9E3779B97F4A7C15u + (seed << 6) + (seed >> 2);
        };
        mix(std::hash<bool>{}(installation.hasRuntimeBinary));
        mix(std::hash<std::optional<std::string>>{}(installation.gamePortingToolkitPath));
        return seed;
    }
};
