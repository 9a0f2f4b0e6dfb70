#pragma once

#include <QString>

#include "core/kit/LocalGameMetadata.h"

namespace tolvane::app::kit {

// The one-line tag under an imported game's title: developer, year, architecture, graphics interface and size,
// the pieces that are present joined with " · "; empty when none is.
QString compactTagLine(const tolvane::kit::LocalGameMetadata& metadata);

}  // namespace tolvane::app::kit
