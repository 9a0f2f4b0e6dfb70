/*
 * Decides whether a file can be started directly by reading fields of its ELF header, without
 * running it. isNativeExecutable asks the file system for type and permissions first and opens the
 * file through ElfReader only when those fit. readHeader has to succeed before the other calls,
 * since it sets the width, byte order and table position that hasInterpreter relies on.
 */
#include "app/import/NativeProgram.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kExecutableType = 2;      // ET_EXEC
constexpr std::uint16_t kSharedType = 3;          // ET_DYN: a library, or a position-independent executable
constexpr std::uint32_t kInterpreterSegment = 3;  // PT_INTERP

class ElfReader {
public:
    explicit ElfReader(const fs::path& file) : in_(file, std::ios::binary) {}

    bool readHeader() {
        // All 64 bytes are demanded although a 32-bit header takes 52, so a shorter file is
        // rejected whatever its class.
        std::array<unsigned char, 64> header{};
        if (!read(0, header.data(), header.size())) return false;
        if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return false;
        wide_ = header[4] == 2;
        little_ = header[5] == 1;
        if ((header[4] != 1 && header[4] != 2) || (header[5] != 1 && header[5] != 2)) return false;
        type_ = static_cast<std::uint16_t>(number(header.data() + 16, 2));
        programHeaders_ = wide_ ? number(header.data() + 32, 8) : number(header.data() + 28, 4);
        entrySize_ = static_cast<std::uint16_t>(number(header.data() + (wide_ ? 54 : 42), 2));
        entries_ = static_cast<std::uint16_t>(number(header.data() + (wide_ ? 56 : 44), 2));
        return true;
    }

    std::uint16_t type() const { return type_; }

    bool hasInterpreter() {
        // An entry must at least hold its four-byte type word. A table without entries skips the
        // loop and counts as having no interpreter.
        if (entrySize_ < 4) return false;
        for (std::uint16_t i = 0; i < entries_; ++i) {
            unsigned char word[4];
            if (!read(programHeaders_ + static_cast<std::uint64_t>(i) * entrySize_, word, sizeof word)) return false;
            if (number(word, 4) == kInterpreterSegment) return true;
        }
        return false;
    }

private:
    bool read(std::uint64_t offset, unsigned char* out, std::size_t count) {
        // An earlier short read leaves the fail bit set, and seekg would then do nothing.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        return in_.gcount() == static_cast<std::streamsize>(count);
    }

    std::uint64_t number(const unsigned char* bytes, int count) const {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            // Takes the most significant byte first: with little_ set, bytes 03 00 are read as 00,
            // then 03, and give 3; without it, bytes 00 03 give 3.
            const int at = little_ ? count - 1 - i : i;
            value = (value << 8) | bytes[at];
        }
        return value;
    }

    std::ifstream in_;
    bool wide_ = false;
    bool little_ = true;
    std::uint16_t type_ = 0;
    std::uint64_t programHeaders_ = 0;
    std::uint16_t entrySize_ = 0;
    std::uint16_t entries_ = 0;
};

}  // namespace

bool isNativeExecutable(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    constexpr fs::perms anyExecute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // status follows symbolic links, so a link is judged by its target.
    if (error || !fs::is_regular_file(status) || (status.permissions() & anyExecute) == fs::perms::none) return false;
    ElfReader elf(file);
    if (!elf.readHeader()) return false;
    if (elf.type() == kExecutableType) return true;
    return elf.type() == kSharedType && elf.hasInterpreter();
}

}  // namespace tolvane::app::importer
