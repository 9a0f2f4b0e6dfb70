/*
 * Reads Windows PE files straight from disk to check that they are complete, report header facts
 * and locate or load resources. Most entry points open a bounds-checked Reader; readHeaders then
 * derives the file positions that readSection and the later checks build on. For resources, the
 * ".rsrc" section is found first and ResourceWalk descends its tree, collecting file positions
 * without loading payloads. peResourceBytes later reopens the file and loads one of them.
 * Malformed or unreadable input ends in false, an absent value or fewer results.
 */
#include "core/exe/PeImage.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace tolvane::exe {

namespace {

// The size is taken once at opening, and reads are checked against it before the stream is
// touched.
struct Reader {
    std::ifstream in;
    std::uint64_t size = 0;

    bool bytes(std::uint64_t offset, void* out, std::size_t count) {
        // Subtracting instead of adding avoids overflow with huge offsets. With size 100, offset
        // 98 and count 4, only 2 bytes remain, so the read is refused.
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
        // The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24
        // does not fit a signed int.
        value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
};

// The file positions of the COFF header, the optional header and the section table, and the counts between.
struct Headers {
    std::uint64_t coff = 0;
    std::uint32_t sections = 0;
    std::uint32_t optionalSize = 0;
    std::uint64_t optional = 0;
    std::uint64_t table = 0;
};

std::optional<Reader> openReader(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    Reader reader{std::ifstream(file, std::ios::binary), std::filesystem::file_size(file, error)};
    // The error code covers the size query too, so a Reader never carries a size that failed to
    // load.
    if (error || !reader.in) return std::nullopt;
    return reader;
}

// "MZ", the "PE\0\0" signature it points to and a COFF header with at least one section.
std::optional<Headers> readHeaders(Reader& reader) {
    char mz[2];
    std::uint32_t peOffset = 0;
    if (!reader.bytes(0, mz, 2) || mz[0] != 'M' || mz[1] != 'Z' || !reader.u32(0x3C, peOffset)) return std::nullopt;
    char signature[4];
    // The explicit length of 4 matters: without it the literal would end at its first zero byte
    // and compare as "PE" alone.
    if (!reader.bytes(peOffset, signature, 4) || std::string(signature, 4) != std::string("PE\0\0", 4)) {
        return std::nullopt;
    }
    Headers headers;
    // Widened before adding, so an offset near the 32-bit limit cannot wrap round to the start of
    // the file.
    headers.coff = static_cast<std::uint64_t>(peOffset) + 4;
    if (!reader.u16(headers.coff + 2, headers.sections) || !reader.u16(headers.coff + 16, headers.optionalSize) ||
        headers.sections == 0) {
        return std::nullopt;
    }
    headers.optional = headers.coff + 20;
    // The section table follows an optional header of variable size. With the signature at 0x80,
    // the COFF header is at 0x84, the optional header at 0x98 and, for a size of 0xF0, the table
    // at 0x188.
    headers.table = headers.optional + headers.optionalSize;
    return headers;
}

constexpr std::uint64_t kSectionHeaderSize = 40;

std::optional<PeSection> readSection(Reader& reader, const Headers& headers, std::uint32_t index) {
    const std::uint64_t header = headers.table + index * kSectionHeaderSize;
    char name[8];
    PeSection section;
    if (!reader.bytes(header, name, sizeof name) || !reader.u32(header + 12, section.virtualAddress) ||
        !reader.u32(header + 16, section.rawSize) || !reader.u32(header + 20, section.rawOffset)) {
        return std::nullopt;
    }
    // Names of eight characters have no terminating zero; find then returns the end of the array
    // and the whole name is taken.
    section.name.assign(name, std::find(name, name + sizeof name, '\0'));
    return section;
}

constexpr std::uint32_t kPe32Magic = 0x10b;
constexpr std::uint32_t kPe32PlusMagic = 0x20b;
constexpr std::uint32_t kSecurityDirectory = 4;
// A DOS stub that claims its PE header lies beyond the first mebibyte is not taken at its word.
constexpr std::uint32_t kLargestHeaderOffset = 0xFFFFF;

}  // namespace

bool isWholePeImage(const std::filesystem::path& file) {
    std::optional<Reader> opened = openReader(file);
    if (!opened) return false;
    Reader& reader = *opened;
    const std::optional<Headers> headers = readHeaders(reader);
    if (!headers) return false;
    std::uint32_t magic = 0;
    // The magic decides the layout of the fields read below, so an optional header too short to
    // hold it is refused first.
    if (headers->optionalSize < 2 || !reader.u16(headers->optional, magic) ||
        (magic != kPe32Magic && magic != kPe32PlusMagic)) {
        return false;
    }
    // A signed image (as installers are) ends with its certificate table, whose entry holds a file offset.
    const bool plus = magic == kPe32PlusMagic;
    std::uint32_t directories = 0;
    // PE32+ has wider address and size fields, which moves the directory count from 92 to 108 and
    // the directories from 96 to 112.
    if (!reader.u32(headers->optional + (plus ? 108 : 92), directories)) return false;
    if (directories > kSecurityDirectory) {
        // Directories take 8 bytes each, so entry 4 begins 32 bytes in: at 128 in a PE32 optional
        // header and 144 in a PE32+ one.
        const std::uint64_t entry = headers->optional + (plus ? 112 : 96) + kSecurityDirectory * 8;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        // The entry must end before the section table begins, or section headers would be read as
        // a certificate position.
        if (entry + 8 > headers->table || !reader.u32(entry, offset) || !reader.u32(entry + 4, size)) return false;
        // A zero size means there is no certificate table, so its offset is not checked.
        if (size != 0 && static_cast<std::uint64_t>(offset) + size > reader.size) return false;
    }
    for (std::uint32_t index = 0; index < headers->sections; ++index) {
        const std::optional<PeSection> section = readSection(reader, *headers, index);
        if (!section) return false;
        // Sections without raw data, such as those for uninitialised memory, occupy no file bytes
        // and their offset is ignored.
        if (section->rawSize != 0 && static_cast<std::uint64_t>(section->rawOffset) + section->rawSize > reader.size) {
            return false;
        }
    }
    return true;
}

namespace {

// The same top bit has two meanings: in an entry's first field it marks a name, in its second a
// subdirectory. The remaining 31 bits are an offset from the start of the resource section.
constexpr std::uint32_t kNamedOrSubdirectory = 0x80000000u;
constexpr std::uint32_t kOffsetBits = 0x7FFFFFFFu;
constexpr int kDeepestLevel = 4;

// One depth-first walk of a resource tree that lies at file position `base` of a section loaded at `virtualBase`.
class ResourceWalk {
public:
    ResourceWalk(Reader& reader, std::uint64_t base, std::uint32_t virtualBase, std::span<const std::uint32_t> types,
                 const PeResourceLimits& limits)
        : reader_(reader), base_(base), virtualBase_(virtualBase), types_(types), limits_(limits) {}

    // rootType is absent at the root, where each entry's own identifier becomes the type; deeper
    // levels pass it on unchanged, because identifiers there are resource names and languages.
    void walk(std::uint64_t offset, int depth, std::optional<std::uint32_t> rootType) {
        if (depth >= kDeepestLevel) return;
        const std::uint64_t directory = base_ + offset;
        // Recording the directory before descending is what stops a tree that points back into
        // itself. The 16 bytes are the fixed directory header that precedes the entries.
        if (directory + 16 > reader_.size || !directories_.insert(directory).second) return;
        std::uint32_t named = 0;
        std::uint32_t identified = 0;
        if (!reader_.u16(directory + 12, named) || !reader_.u16(directory + 14, identified)) return;
        const std::uint32_t count = std::min(named + identified, limits_.largestDirectory);
        for (std::uint32_t index = 0; index < count; ++index) {
            // The counter belongs to the whole walk, not to one directory, so once it passes the
            // limit the outer levels stop at their next entry too.
            if (++entriesSeen_ > limits_.largestWalk) return;
            std::uint32_t identifier = 0;
            std::uint32_t target = 0;
            const std::uint64_t entry = directory + 16 + 8 * static_cast<std::uint64_t>(index);
            if (!reader_.u32(entry, identifier) || !reader_.u32(entry + 4, target)) return;
            if (identifier & kNamedOrSubdirectory) identifier = 0;
            const std::optional<std::uint32_t> type = depth == 0 ? std::optional(identifier) : rootType;
            if (target & kNamedOrSubdirectory) {
                // Unwanted types are cut off at the root, so their subtrees use up no more of the
                // entry limit.
                if (depth == 0 && !wanted(identifier)) continue;
                walk(target & kOffsetBits, depth + 1, type);
            } else if (type && wanted(*type)) {
                keep(*type, base_ + (target & kOffsetBits));
            }
        }
    }

    // Callable only on an expiring walk, because it moves the results out.
    std::vector<PeResource> found() && { return std::move(found_); }

private:
    bool wanted(std::uint32_t type) const { return std::find(types_.begin(), types_.end(), type) != types_.end(); }

    void keep(std::uint32_t type, std::uint64_t dataEntry) {
        // Several tree entries may share one data entry; the first one met decides the type it is
        // listed under.
        if (!dataEntries_.insert(dataEntry).second) return;
        std::uint32_t address = 0;
        std::uint32_t size = 0;
        if (!reader_.u32(dataEntry, address) || !reader_.u32(dataEntry + 4, size)) return;
        // The data entry holds a load address, not a file position. With address 0x5100, a section
        // loaded at 0x5000 and stored at 0x2000, the bytes lie at 0x2100. Signed arithmetic lets
        // an address below the section come out negative and be refused.
        const std::int64_t position =
            static_cast<std::int64_t>(address) - virtualBase_ + static_cast<std::int64_t>(base_);
        if (position < 0 || size < limits_.smallestPayload || size > limits_.largestPayload) return;
        if (static_cast<std::uint64_t>(position) + size > reader_.size) return;
        found_.push_back({type, static_cast<std::uint64_t>(position), size});
    }

    Reader& reader_;
    std::uint64_t base_;
    std::int64_t virtualBase_;
    std::span<const std::uint32_t> types_;
    PeResourceLimits limits_;
    std::set<std::uint64_t> directories_;
    std::set<std::uint64_t> dataEntries_;
    int entriesSeen_ = 0;
    std::vector<PeResource> found_;
};

}  // namespace

std::vector<PeResource> peResources(const std::filesystem::path& file, std::span<const std::uint32_t> types) {
    return peResources(file, types, PeResourceLimits{});
}

std::vector<PeResource> peResources(const std::filesystem::path& file, std::span<const std::uint32_t> types,
                                    const PeResourceLimits& limits) {
    std::optional<Reader> opened = openReader(file);
    // The size limits are applied before any parsing, so oversized files cost no more than
    // opening.
    if (!opened || opened->size < limits.smallestImage || opened->size > limits.largestImage) return {};
    Reader& reader = *opened;
    std::uint32_t peOffset = 0;
    if (!reader.u32(0x3C, peOffset) || static_cast<std::uint64_t>(peOffset) + 24 >= reader.size) return {};
    const std::optional<Headers> headers = readHeaders(reader);
    if (!headers) return {};
    for (std::uint32_t index = 0; index < headers->sections; ++index) {
        const std::optional<PeSection> section = readSection(reader, *headers, index);
        if (!section) return {};
        if (section->name != ".rsrc") continue;
        if (static_cast<std::uint64_t>(section->rawOffset) + section->rawSize > reader.size) return {};
        ResourceWalk walk(reader, section->rawOffset, section->virtualAddress, types, limits);
        walk.walk(0, 0, std::nullopt);
        // Returns after the first section named ".rsrc"; a later one of the same name is not
        // walked.
        return std::move(walk).found();
    }
    return {};
}

std::optional<PeCoffHeader> peCoffHeader(const std::filesystem::path& file) {
    std::optional<Reader> opened = openReader(file);
    if (!opened) return std::nullopt;
    Reader& reader = *opened;
    char mz[2];
    std::uint32_t peOffset = 0;
    // Checks the headers itself instead of calling readHeaders, which refuses images without
    // sections. The 24 bytes are the signature and the 20-byte COFF header.
    if (reader.size < 64 || !reader.bytes(0, mz, 2) || mz[0] != 'M' || mz[1] != 'Z' || !reader.u32(0x3C, peOffset) ||
        static_cast<std::uint64_t>(peOffset) + 24 > reader.size) {
        return std::nullopt;
    }
    char signature[4];
    if (!reader.bytes(peOffset, signature, 4) || std::string(signature, 4) != std::string("PE\0\0", 4)) {
        return std::nullopt;
    }
    std::uint32_t machine = 0;
    std::uint32_t sections = 0;
    PeCoffHeader header;
    if (!reader.u16(peOffset + 4, machine) || !reader.u16(peOffset + 6, sections) ||
        !reader.u32(peOffset + 8, header.linkTime)) {
        return std::nullopt;
    }
    header.machine = static_cast<std::uint16_t>(machine);
    header.sectionCount = static_cast<std::uint16_t>(sections);
    return header;
}

std::vector<std::uint8_t> peResourceBytes(const std::filesystem::path& file, const PeResource& resource) {
    std::optional<Reader> opened = openReader(file);
    // The cap is tested before the buffer is allocated. It is the default limit, so a larger
    // payload listed under wider limits comes back empty.
    if (!opened || resource.size > kLargestResourcePayload) return {};
    std::vector<std::uint8_t> bytes(resource.size);
    if (!opened->bytes(resource.fileOffset, bytes.data(), bytes.size())) return {};
    return bytes;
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
    // The magic sits right after the 4-byte signature and 20-byte COFF header; bytes 0x0B, 0x01
    // give 0x10B.
    return (header[24] | (header[25] << 8)) == kPe32Magic;
}

}  // namespace tolvane::exe
