/*
 * Hands out the install prefix that the build defines as text.
 */
#include "core/text/InstallFolder.h"

namespace tolvane::text {

std::string_view installFolder() { return TOLVANE_INSTALL_PREFIX; }

}  // namespace tolvane::text
