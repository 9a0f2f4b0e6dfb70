#include "core/bridge/CompanionToken.h"

#include <algorithm>

#include "core/bridge/SecureRandom.h"

namespace tolvane::bridge {

std::optional<std::string> generatePairingCode() {
    const auto value = secureUniform(1000000);
    if (!value) return std::nullopt;
    std::string code(6, '0');
    std::uint32_t rest = *value;
    for (auto digit = code.rbegin(); digit != code.rend(); ++digit, rest /= 10)
        *digit = static_cast<char>('0' + rest % 10);
    return code;
}

bool isValidPairingCode(std::string_view code) {
    return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool pairingCodesMatch(std::string_view candidate, std::string_view expected) {
    if (candidate.size() != expected.size() || candidate.empty()) return false;
    // Every byte pair is compared; the volatile accumulator keeps the compiler from stopping at the first
    // difference, which would tell a guesser how many leading digits were right.
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        difference = difference | static_cast<unsigned char>(candidate[i] ^ expected[i]);
    }
    return difference == 0;
}

}  // namespace tolvane::bridge
