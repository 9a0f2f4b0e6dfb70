#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentaris::formats {

// What the header of a PS4 or PS5 executable (a SELF container or a plain ELF64) tells.
struct OrbisBinaryInfo {
    // e_entry; absent for a SELF whose embedded ELF header was not found.
    std::optional<std::uint64_t> entry_point;
    // The well-known system libraries named anywhere in the bytes, in the order of the known list.
    std::vector<std::string> libraries;
    std::uint16_t load_segment_count = 0;
    bool is_ps5 = false;
    bool is_self = false;
    // A SELF segment carries both the encrypted and the block flag: a retail build, not a decrypted dump.
    bool retail_encrypted = false;
    bool has_dynlib_data = false;
    bool has_proc_param = false;

    friend bool operator==(const OrbisBinaryInfo&, const OrbisBinaryInfo&) = default;
};

struct OrbisSegmentFacts {
    std::uint16_t load_segment_count = 0;
    bool has_dynlib_data = false;
    bool has_proc_param = false;
    std::vector<std::string> libraries;
};

std::optional<OrbisBinaryInfo> inspect_orbis_self_or_elf(std::span<const std::uint8_t> bytes);

// Program-header facts of the ELF64 that starts `bytes`, and the library names found anywhere in them.
OrbisSegmentFacts inspect_orbis_elf64_segments(std::span<const std::uint8_t> bytes);

}  // namespace zentaris::formats
