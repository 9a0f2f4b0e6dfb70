#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::consoles {

// The stage's one-click demos of the built-in cores, in order: label and the system key the engine opens.
struct DemoPill {
    std::string_view label;
    std::string_view key;
};
inline constexpr std::array<DemoPill, 4> kDemoPills = {
    {{"Game Boy", "gb"}, {"NES", "nes"}, {"Atari 2600", "atari2600"}, {"CHIP-8", "chip8"}}};

// A pill is lit while the session's system id is its key, exactly.
bool isDemoPillActive(std::string_view key, const std::optional<emulation::ZentSessionInfo>& session);

// "160×144 · 60 Hz": the frame size and the rate rounded to whole frames a second.
QString frameFactsText(const emulation::ZentSessionInfo& session);

// The title and caption over the demos: the session's, or the page's own while nothing runs.
QString stageTitle(const std::optional<emulation::ZentSessionInfo>& session);
QString stageCaption(const std::optional<emulation::ZentSessionInfo>& session);

// "{n} Active Cores", for one core too.
QString activeCoresText(int readyCores);

// The input legend: the connected controller's name, else the keys that play.
QString inputLegendText(const QString& controllerName);

// What the picture area shows, first match: the sink's still frame in screenshot mode, the live canvas once a
// frame was drawn, the spinner while the engine is busy, else the drop hint.
enum class StagePicture { still, live, busy, idle };
StagePicture stagePicture(bool screenshotMode, bool hasLatestFrame, bool hasRenderedFrame, bool isBusy);

// The busy spinner's caption: the engine's banner, or the generic one without it.
QString busyText(const QString& banner);

}  // namespace tolvane::app::consoles
