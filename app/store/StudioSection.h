#pragma once

#include <QMetaType>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace tolvane::app {

// The workspace sections of the main window, in declaration order.
enum class StudioSection { home, library, consoles, webGames, benchmark, engines, telemetry, remote, input, diagnostics };

inline constexpr std::array<StudioSection, 10> kAllStudioSections = {
    StudioSection::home,      StudioSection::library, StudioSection::consoles,  StudioSection::webGames,
    StudioSection::benchmark, StudioSection::engines, StudioSection::telemetry, StudioSection::remote,
    StudioSection::input,     StudioSection::diagnostics};

// The raw value, which is also the section's id.
std::string_view rawValue(StudioSection section);
std::string_view title(StudioSection section);
// The symbol name in the design system's symbol map.
std::string_view symbol(StudioSection section);
// Exactly the ten raw values, letter case included.
std::optional<StudioSection> studioSectionFromRaw(std::string_view raw);

QString rawText(StudioSection section);
QString titleText(StudioSection section);

std::size_t qHash(StudioSection section, std::size_t seed = 0) noexcept;

}  // namespace tolvane::app

// The hash of a section is the hash of its raw value.
template <>
struct std::hash<tolvane::app::StudioSection> {
    std::size_t operator()(tolvane::app::StudioSection section) const noexcept {
        return std::hash<std::string_view>{}(tolvane::app::rawValue(section));
    }
};
