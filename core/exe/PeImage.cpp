#include "core/exe/PeImage.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

namespace tolvane::exe {

namespace {

struct Reader {
    std::ifstream in;
    std::uint64_t size = 0;

    bool bytes(std::uint64_t offset, void* out, std::size_t count) {
        if (offset > size || count > size - offset) return false;
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(static_cast<char*>(out), static_cast<std::streamsize>(count)));
    }
    // Little-endian, as every PE field is.
    bool u16(std::uint64_t offset, std::uint32_t& value) {
        unsigned char b[2];
        if (!bytes(offset, b, 2)) return false;
        value = b[0] | (b[1] << 8);
        return true;
    }
    bool u32(std::uint64_t offset, std::uint32_t& value) {
        unsigned char b[4];
        if (!bytes(offset, b, 4)) return false;
        value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
};

constexpr std::uint32_t kPe32Magic = 0x10b;
constexpr std::uint32_t kPe32PlusMagic = 0x20b;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint32_t kSecurityDirectory = 4;
// A DOS stub that claims its PE header lies beyond the first mebibyte is not taken at its word.
constexpr std::uint32_t kLargestHeaderOffset = 0xFFFFF;

}  // namespace

bool isWholePeImage(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    Reader reader{std::ifstream(file, std::ios::binary), std::filesystem::file_size(file, error)};
    if (error || !reader.in) return false;

    char mz[2];
    std::uint32_t peOffset = 0;
    if (!reader.bytes(0, mz, 2) || mz[0] != 'M' || mz[1] != 'Z' || !reader.u32(0x3C, peOffset)) return false;
    char signature[4];
    if (!reader.bytes(peOffset, signature, 4) || std::string(signature, 4) != std::string("PE\0\0", 4)) return false;

    const std::uint64_t coff = static_cast<std::uint64_t>(peOffset) + 4;
    std::uint32_t sections = 0;
    std::uint32_t optionalSize = 0;
    std::uint32_t magic = 0;
    if (!reader.u16(coff + 2, sections) || !reader.u16(coff + 16, optionalSize) || sections == 0) return false;
    const std::uint64_t optional = coff + 20;
    if (optionalSize < 2 || !reader.u16(optional, magic) || (magic != kPe32Magic && magic != kPe32PlusMagic)) {
        return false;
    }
    // A signed image (as installers are) ends with its certificate table, whose entry holds a file offset.
    const bool plus = magic == kPe32PlusMagic;
    std::uint32_t directories = 0;
    if (!reader.u32(optional + (plus ? 108 : 92), directories)) return false;
    if (directories > kSecurityDirectory) {
        const std::uint64_t entry = optional + (plus ? 112 : 96) + kSecurityDirectory * 8;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        if (entry + 8 > optional + optionalSize || !reader.u32(entry, offset) || !reader.u32(entry + 4, size)) {
            return false;
        }
        if (size != 0 && static_cast<std::uint64_t>(offset) + size > reader.size) return false;
    }
    const std::uint64_t table = optional + optionalSize;
    for (std::uint32_t index = 0; index < sections; ++index) {
        const std::uint64_t header = table + index * kSectionHeaderSize;
        std::uint32_t rawSize = 0;
        std::uint32_t rawOffset = 0;
        if (!reader.u32(header + 16, rawSize) || !reader.u32(header + 20, rawOffset)) return false;
        if (rawSize != 0 && static_cast<std::uint64_t>(rawOffset) + rawSize > reader.size) return false;
    }
    return true;
}

bool is32BitWindowsExecutable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    unsigned char dos[64];
    if (!in.read(reinterpret_cast<char*>(dos), sizeof dos)) return false;
    if (dos[0] != 'M' || dos[1] != 'Z') return false;
    const std::uint32_t offset =
        dos[60] | (dos[61] << 8) | (dos[62] << 16) | (static_cast<std::uint32_t>(dos[63]) << 24);
    if (offset > kLargestHeaderOffset) return false;
    unsigned char header[26];
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in || !in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    if (header[0] != 'P' || header[1] != 'E' || header[2] != 0 || header[3] != 0) return false;
    return (header[24] | (header[25] << 8)) == kPe32Magic;
}

}  // namespace tolvane::exe
