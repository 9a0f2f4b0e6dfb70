#pragma once

#include <charconv>
#include <string>

namespace zentaris::libretro {

// A number in plain decimal, independent of the process's locale.
template <typename Number>
std::string decimal(Number value) {
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace zentaris::libretro
