/*
 * Draws bytes from the operating system's generator and turns them into evenly spread numbers. The
 * platform decides which fillSecureRandom is built, and secureUniform calls it for each draw. On
 * failure the buffer may be partly filled, so its contents must not be used.
 */
#include "core/bridge/SecureRandom.h"

#include <cerrno>
#include <cstring>
#include <limits>

#if defined(__linux__)
#include <sys/random.h>
#else
#include <unistd.h>
#endif

namespace tolvane::bridge {

#if defined(__linux__)
bool fillSecureRandom(std::uint8_t* buffer, std::size_t length) {
    std::size_t filled = 0;
    while (filled < length) {
        // getrandom may deliver fewer bytes than asked, so the loop continues from where it
        // stopped.
        const ssize_t got = getrandom(buffer + filled, length - filled, 0);
        if (got < 0) {
            // A signal interrupted the call, which is no failure of the generator.
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}
#else
bool fillSecureRandom(std::uint8_t* buffer, std::size_t length) {
    // getentropy hands out at most 256 bytes per call.
    for (std::size_t filled = 0; filled < length; filled += 256) {
        const std::size_t chunk = length - filled < 256 ? length - filled : 256;
        if (getentropy(buffer + filled, chunk) != 0) return false;
    }
    return true;
}
#endif

std::optional<std::uint32_t> secureUniform(std::uint32_t bound) {
    constexpr std::uint64_t kRange = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    // Draws at or above the largest multiple of `bound` would favour the small results; they are drawn again.
    const std::uint64_t limit = kRange - kRange % bound;
    // For a bound of 1000000 the limit is 4294000000, so the top 967296 values are redrawn. If the
    // bound divides 2^32, the limit is 2^32 itself and nothing is redrawn, which is why it needs
    // 64 bits.
    while (true) {
        std::uint8_t bytes[4];
        if (!fillSecureRandom(bytes, sizeof bytes)) return std::nullopt;
        std::uint32_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        if (value < limit) return value % bound;
    }
}

}  // namespace tolvane::bridge
