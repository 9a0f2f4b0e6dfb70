#pragma once

#include <cstdint>

namespace tolvane::ledger {

struct LevelProgress {
    std::int64_t level = 0;
    std::int64_t intoLevel = 0;
    // The whole width of the level, not what is left of it.
    std::int64_t needed = 100;

    friend bool operator==(const LevelProgress&, const LevelProgress&) = default;
};

// Levels come in tiers of ten: tier t starts at 500·t·(t+1) points and its levels are 100·(t+1) points wide.
// A negative total counts as 0.
LevelProgress levelAndProgress(std::int64_t totalXP);

}  // namespace tolvane::ledger
