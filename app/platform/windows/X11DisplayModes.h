#pragma once

#include <optional>
#include <string>
#include <vector>

#include <xcb/randr.h>
#include "app/platform/windows/WindowService.h"

#include "app/platform/windows/X11Connection.h"

// The modes of one RandR output and switching the CRTC that drives it.
namespace tolvane::app::platform::x11 {

std::vector<DisplayModeRecord> outputModes(Connection& connection, const std::string& outputName);
std::optional<DisplayModeRecord> currentOutputMode(Connection& connection, const std::string& outputName);

// Shows the mode on the output's CRTC at the same position and rotation, growing the screen first when the
// mode needs more room and fitting the screen to its CRTCs afterwards. False when the output has no CRTC, does
// not offer the mode, or the server refuses.
bool switchOutputMode(Connection& connection, const std::string& outputName, std::uint32_t modeID);

// The refresh rate of a RandR mode: dot clock / (htotal x vtotal), vtotal doubled for double-scan and
// halved for interlaced modes.
double refreshRateOf(const xcb_randr_mode_info_t& mode);

}  // namespace tolvane::app::platform::x11
