/*
 * Runs a guess through the lock check, then the comparison, and counts it only on a mismatch.
 */
#include "core/bridge/TokenThrottle.h"

#include "core/bridge/CompanionToken.h"

namespace tolvane::bridge {

bool TokenThrottle::attempt(std::string_view code, std::string_view expected) {
    if (isLocked()) return false;
    if (pairingCodesMatch(code, expected)) return true;
    ++failures_;
    return false;
}

}  // namespace tolvane::bridge
