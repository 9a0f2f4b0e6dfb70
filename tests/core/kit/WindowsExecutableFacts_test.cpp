/*
 * Checks what parsePEBinaryInfo and extractVersionStrings read from Windows programs. Most cases
 * use images built byte by byte in memory, which let a test set the machine, link time, size or
 * header offset on its own and write the result to a temporary folder. The version texts are
 * tested on a raw UTF-16 block. The last test builds real programs with mingw-w64 and compares
 * each fact with what the pefile library reports for the same file.
 */
#include "core/kit/WindowsExecutableFacts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/json/JsonReader.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::kit {
namespace {

using testing::TempDir;

// Build years are read in the local time zone; the tests pin it to UTC.
class UtcZone {
public:
    // The member is constructed before this body runs, so TZ already says UTC when tzset reads it.
    // Without this, the case linked at 2010-01-01 00:00:00 UTC would read as 2009 in a zone west
    // of Greenwich.
    UtcZone() : zone_("TZ", "UTC") { tzset(); }
    ~UtcZone() { tzset(); }

private:
    testing::ScopedEnv zone_;
};

// Writes the low byte first, as PE headers store numbers: 0x014C becomes 4C 01. Bits above the
// lowest 16 are dropped, and the string must already reach past at + 1.
void putU16(std::string& data, std::size_t at, std::uint32_t value) {
    data[at] = static_cast<char>(value & 0xFF);
    data[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void putU32(std::string& data, std::size_t at, std::uint32_t value) {
    putU16(data, at, value & 0xFFFF);
    putU16(data, at + 2, value >> 16);
}

// A header-only image: "MZ", the header at 64, no sections.
std::string bareImage(std::uint16_t machine, std::uint32_t linkTime, std::size_t size = 512) {
    // The size must leave room for the last field written, which ends at byte 76. The rest stays
    // zero, including the section count.
    std::string data(size, '\0');
    data[0] = 'M';
    data[1] = 'Z';
    // The four bytes at offset 60 of the DOS header give the position of the PE header.
    putU32(data, 60, 64);
    // The explicit length keeps the two zero bytes, at which a plain literal would end. Four bytes
    // replace four, so the file size does not change.
    data.replace(64, 4, std::string("PE\0\0", 4));
    // The file header follows the signature: the machine is at 64 + 4 and the link time at 64 + 8.
    putU16(data, 68, machine);
    putU32(data, 72, linkTime);
    return data;
}

std::optional<PEBinaryInfo> read(const TempDir& dir, const std::string& data) {
    return parsePEBinaryInfo(dir.write("game.exe", data));
}

TEST(WindowsExecutableFacts, HeaderTable) {
    UtcZone utc;
    TempDir dir;
    // The cases sit on both sides of each limit. A link time of exactly 1995-01-01 gives no year
    // while one second later gives 1995, and 2035 is accepted while 2037 is not. A year out of
    // range only leaves the year absent, but a file of 255 bytes or a wrong signature gives no
    // result at all. A machine that is not singled out still reads, as "Windows PE".
    const struct {
        const char* name;
        std::string data;
        std::optional<std::string> architecture;  // absent: no result
        std::optional<int> year;
    } cases[] = {
        {"x86 of mid-2004", bareImage(0x014C, 1088553600), "32-bit x86", 2004},
        {"x64", bareImage(0x8664, 1262304000), "64-bit x64", 2010},
        {"ARM64", bareImage(0xAA64, 1600000000), "Windows ARM64", 2020},
        {"32-bit ARM", bareImage(0x01C4, 1600000000), "Windows PE", 2020},
        {"linked at 1995-01-01 00:00:00", bareImage(0x014C, 788918400), "32-bit x86", std::nullopt},
        {"linked one second later", bareImage(0x014C, 788918401), "32-bit x86", 1995},
        {"linked in 2037", bareImage(0x014C, 2114380800), "32-bit x86", std::nullopt},
        {"linked in 2035", bareImage(0x014C, 2051222400), "32-bit x86", 2035},
        {"255 bytes", bareImage(0x014C, 1088553600, 255), std::nullopt, std::nullopt},
        {"256 bytes", bareImage(0x014C, 1088553600, 256), "32-bit x86", 2004},
        {"no MZ", "XZ" + bareImage(0x014C, 1088553600).substr(2), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto info = read(dir, c.data);
        ASSERT_EQ(info.has_value(), c.architecture.has_value()) << c.name;
        if (!info) continue;
        EXPECT_EQ(info->architecture, *c.architecture) << c.name;
        EXPECT_EQ(info->buildYear, c.year) << c.name;
        EXPECT_FALSE(info->productName || info->companyName) << c.name;
    }

    std::string pastTheEnd = bareImage(0x014C, 1088553600);
    // The image has 512 bytes, and 500 + 24 = 524 lies beyond them.
    putU32(pastTheEnd, 60, 500);
    EXPECT_FALSE(read(dir, pastTheEnd)) << "header offset + 24 beyond the file";
}

TEST(WindowsExecutableFacts, FilesAbove128MiBAreNotRead) {
    TempDir dir;
    const auto file = dir.write("big.exe", bareImage(0x014C, 1088553600));
    // Resizing keeps the valid header at the front and fills the growth with zeros, so only the
    // size can cause the refusal.
    std::filesystem::resize_file(file, 200u * 1024 * 1024);
    EXPECT_FALSE(parsePEBinaryInfo(file));
    // Exactly 128 MiB is still read: the limit itself is allowed.
    std::filesystem::resize_file(file, 128u * 1024 * 1024);
    EXPECT_TRUE(parsePEBinaryInfo(file));
}

// Puts a zero byte after each character, which is little-endian UTF-16 for ASCII text only. The
// terminator is a zero unit of two bytes.
std::vector<std::uint8_t> utf16(const std::string& ascii, bool terminate = true) {
    std::vector<std::uint8_t> bytes;
    for (const char c : ascii) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0);
    }
    if (terminate) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

TEST(WindowsExecutableFacts, VersionTextsAreSearchedBoundedAndCutAtControls) {
    std::vector<std::uint8_t> block(6, 0xAA);  // puts the first key off a four-byte boundary
    auto append = [&](const std::vector<std::uint8_t>& bytes) {
        block.insert(block.end(), bytes.begin(), bytes.end());
    };
    // The key starts at byte 6 and takes 24 bytes with its terminator, ending at 30. Two zero
    // bytes then move the value to 32, so the search has to step over padding between key and
    // value.
    append(utf16("ProductName"));
    while (block.size() % 4 != 0) block.push_back(0);
    append(utf16(std::string(300, 'x')));
    // Values start on four-byte boundaries, as the resource compiler lays them out.
    auto pair = [&](const std::string& key, const std::string& value) {
        // The bytes of the key with its terminator. Padding goes before the key here, so that the
        // value follows it directly and still starts on a boundary: from 634, two zeros put
        // CompanyName at 636 and its value at 660.
        const std::size_t needle = 2 * key.size() + 2;
        while ((block.size() + needle) % 4 != 0) block.push_back(0);
        append(utf16(key));
        append(utf16(value));
    };
    pair("CompanyName", "  Acme\r\nSecond line");
    pair("FileVersion", "1.0\t2");
    pair("LegalCopyright", "   ");
    const auto texts = extractVersionStrings(block);
    // A text of 300 characters is cut to 160.
    EXPECT_EQ(texts.at("ProductName"), std::string(160, 'x'));
    // Leading spaces are dropped and the text ends at the line break, but the tab in the next
    // value is kept.
    EXPECT_EQ(texts.at("CompanyName"), "Acme");
    EXPECT_EQ(texts.at("FileVersion"), "1.0\t2");
    EXPECT_FALSE(texts.contains("LegalCopyright")) << "an empty value gives no entry";
    EXPECT_FALSE(texts.contains("FileDescription"));
    EXPECT_TRUE(extractVersionStrings({}).empty());
}

// Builds a program with a version resource for one of the two mingw-w64 targets.
std::filesystem::path buildProgram(const std::filesystem::path& folder, const std::string& target) {
    // In a raw string the \0 stays as two characters, which the resource compiler turns into the
    // terminator. The temporary stream closes at the end of the statement, so the file is complete
    // before a tool reads it.
    std::ofstream(folder / "version.rc") << R"(1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 1,2,0,0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904b0"
    BEGIN
      VALUE "CompanyName", "Acme Games\0"
      VALUE "ProductName", "Road Racer Deluxe\0"
      VALUE "FileDescription", "Road Racer Launcher\0"
      VALUE "FileVersion", "1.2.3.4\0"
      VALUE "ProductVersion", "1.2\0"
      VALUE "LegalCopyright", "(c) 2004 Acme Games\0"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
)";
    std::ofstream(folder / "main.c") << "int main(void) { return 0; }\n";
    // The resource becomes an object file that the next command links into the program. If either
    // tool fails, the returned path is empty, which the caller tests.
    if (testing::runTool({target + "-windres", "version.rc", "-O", "coff", "-o", "version.o"}, folder) != 0) return {};
    if (testing::runTool({target + "-gcc", "-o", "game.exe", "main.c", "version.o"}, folder) != 0) return {};
    return folder / "game.exe";
}

TEST(WindowsExecutableFacts, MingwProgramsReadAsPefileReadsThem) {
    UtcZone utc;
    for (const std::string target : {"i686-w64-mingw32", "x86_64-w64-mingw32"}) {
        TempDir dir;
        const auto program = buildProgram(dir.path(), target);
        if (program.empty()) TOLVANE_SKIP_MISSING("mingw-w64 for " << target);
        const auto script = testing::testDataPath("core/kit/pe_facts.py").string();
        ASSERT_EQ(testing::runTool({"/usr/bin/python3", script, program.string()}, dir.path(), dir.path() / "pe.json"),
                  0)
            << "python3-pefile";
        const auto facts = json::try_parse_json(testing::readFile(dir.path() / "pe.json"));
        ASSERT_TRUE(facts);
        const auto info = parsePEBinaryInfo(program);
        ASSERT_TRUE(info) << target;
        // The reference points into facts, which therefore has to outlive it.
        const json::JsonValue& texts = *facts->get("texts");
        // A key that pefile did not report becomes an absent optional, so the comparisons below
        // also require that our reader found nothing there.
        auto text = [&](const char* key) -> std::optional<std::string> {
            if (const json::JsonValue* value = texts.get(key)) return std::string(*value->as_str());
            return std::nullopt;
        };
        const auto machine = facts->get("machine")->as_u32();
        EXPECT_EQ(info->architecture, machine == 0x014C ? "32-bit x86" : "64-bit x64") << target;
        // Ties the machine reported by pefile to the target that was asked for, so the check does
        // not rest on two readers agreeing.
        EXPECT_EQ(machine, target.starts_with("i686") ? 0x014Cu : 0x8664u);
        const auto year = facts->get("year")->as_i64();
        // The linker chooses the time stamp, so the year is not known beforehand. It is expected
        // only inside the range the reader accepts.
        if (*year >= 1995 && *year <= 2035) {
            EXPECT_EQ(info->buildYear, year) << target;
        } else {
            EXPECT_FALSE(info->buildYear) << target << " links with the time stamp " << *year;
        }
        EXPECT_EQ(info->companyName, text("CompanyName")) << target;
        EXPECT_EQ(info->productName, text("ProductName")) << target;
        EXPECT_EQ(info->fileDescription, text("FileDescription")) << target;
        EXPECT_EQ(info->fileVersion, text("FileVersion")) << target;
        EXPECT_EQ(info->productVersion, text("ProductVersion")) << target;
        EXPECT_EQ(info->legalCopyright, text("LegalCopyright")) << target;
        // A fixed text, since the comparisons above would also hold if both sides had found
        // nothing.
        EXPECT_EQ(info->productName, "Road Racer Deluxe");
    }
}

}  // namespace
}  // namespace tolvane::kit
