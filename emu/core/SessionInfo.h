#pragma once

#include <string>

#include "emu/core/ConsoleCore.h"

namespace zentaris {

// The one-line session document: core_id, system_id, system_name, title, width, height, fps (exactly four
// digits after the decimal point) and frames, in that order.
std::string session_info_json(const ConsoleCore& core);

// `value` with exactly four digits after the decimal point ("60.0000", "59.7275").
std::string format_fixed4(double value);

}  // namespace zentaris
