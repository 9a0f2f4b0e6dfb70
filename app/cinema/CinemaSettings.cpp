/*
 * Forwards reading and writing of the cinema flags to Defaults, with true as the fallback.
 */
#include "app/cinema/CinemaSettings.h"

#include "app/settings/Defaults.h"

namespace tolvane::app::cinema::settings {

bool read(const QString& key) { return Defaults::flag(key, true); }

void write(const QString& key, bool value) { Defaults::setFlag(key, value); }

}  // namespace tolvane::app::cinema::settings
