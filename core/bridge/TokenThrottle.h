#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane::bridge {

// Counts wrong pairing codes and locks pairing after five of them. Failures count over the whole life of a code:
// a right code does not clear them, so a companion that sends the right code now and then cannot turn the six
// digits into unlimited guesses. Only a new code (reset) clears the count and the lock.
class TokenThrottle {
public:
    static constexpr std::uint64_t kMaximumFailures = 5;

    // Checks one code. Refused without comparing while locked; a wrong code (an empty one included) counts.
    bool attempt(std::string_view code, std::string_view expected);
    void reset() { failures_ = 0; }

    std::uint64_t failures() const { return failures_; }
    bool isLocked() const { return failures_ >= kMaximumFailures; }
    std::uint64_t remainingAttempts() const { return isLocked() ? 0 : kMaximumFailures - failures_; }

private:
    std::uint64_t failures_ = 0;
};

}  // namespace tolvane::bridge
