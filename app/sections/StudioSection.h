#pragma once

#include <QMetaType>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::app {

// The workspace sections of the main window, in declaration order.
enum class StudioSection {
    home,
    library,
    consoles,
    webGames,
    benchmark,
    engines,
    telemetry,
    remote,
    input,
    diagnostics
};

inline constexpr std::array<StudioSection, 10> kAllStudioSections = {
    StudioSection::home,      StudioSection::library,    StudioSection::consoles,  StudioSection::webGames,
    StudioSection::benchmark, StudioSection::engines,    StudioSection::telemetry, StudioSection::remote,
    StudioSection::input,     StudioSection::diagnostics};

// The icon rail's destinations, top to bottom. Each covers the sections whose rail group it is, in the sections'
// declaration order; pressing the active one moves on to its next section.
enum class RailDestination { home, performance, library, consoles, webGames, streaming, system };

inline constexpr std::array<RailDestination, 7> kAllRailDestinations = {
    RailDestination::home,     RailDestination::performance, RailDestination::library, RailDestination::consoles,
    RailDestination::webGames, RailDestination::streaming,   RailDestination::system};

// A section's page: the QML module and the type in it that the route builds, handing it the section's page
// model. Empty for a section that shows the canvas only.
struct SectionPage {
    std::string_view module;
    std::string_view type;

    bool isEmpty() const { return type.empty(); }
};

// The raw value, which is also the section's id.
std::string_view rawValue(StudioSection section);
std::string_view title(StudioSection section);
// The symbol name in the design system's symbol map.
std::string_view symbol(StudioSection section);
RailDestination railDestination(StudioSection section);
SectionPage page(StudioSection section);
// Exactly the ten raw values, letter case included.
std::optional<StudioSection> studioSectionFromRaw(std::string_view raw);

QString rawText(StudioSection section);
QString titleText(StudioSection section);

std::size_t qHash(StudioSection section, std::size_t seed = 0) noexcept;

std::string_view rawValue(RailDestination destination);
// The help text and accessibility label.
std::string_view title(RailDestination destination);
std::string_view symbol(RailDestination destination);
std::string_view activeSymbol(RailDestination destination);
// The sections whose rail group the destination is, in declaration order.
std::vector<StudioSection> sections(RailDestination destination);
// Exactly the seven raw values, letter case included.
std::optional<RailDestination> railDestinationFromRaw(std::string_view raw);

}  // namespace tolvane::app

// The hash of a section is the hash of its raw value.
template <>
struct std::hash<tolvane::app::StudioSection> {
    std::size_t operator()(tolvane::app::StudioSection section) const noexcept {
        return std::hash<std::string_view>{}(tolvane::app::rawValue(section));
    }
};
