#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The six-digit pairing code that the computer shows and a companion device must send.
namespace tolvane::bridge {

// A fresh code, uniform over 000000-999999 from the secure generator; absent when the generator fails (there is
// no code rather than a guessable one).
std::optional<std::string> generatePairingCode();

// Exactly six ASCII digits, nothing trimmed.
bool isValidPairingCode(std::string_view code);

// Whether two codes are equal, in a time that depends only on their length. Empty codes never match.
bool pairingCodesMatch(std::string_view candidate, std::string_view expected);

}  // namespace tolvane::bridge
