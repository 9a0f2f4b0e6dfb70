/*
 * Finds wine, recognises the prefixes under a bottles folder, prints them as a table and handles
 * each prefix's settings file. A name is held to the table reader itself: it is printed with
 * tableLine, read back with tableRows and must come out unchanged. Listing, lookup by name and the
 * making of a missing settings file all rest on isBottleName and isWinePrefix, so they agree on
 * what a bottle is. Nothing is cached; each call looks at the disk again.
 */
#include "app/whisky/WineBottleRules.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <system_error>

#include "app/paths/CrossOverLayout.h"
#include "app/platform/process/Executable.h"
#include "app/whisky/WhiskyTable.h"
#include "core/files/WholeFile.h"
#include "core/patchers/EnvironmentSection.h"
#include "core/patchers/FileSystem.h"
#include "core/paths/DriveCPath.h"
#include "core/text/Utf8.h"

namespace tolvane::app::whisky {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSystemRegistry = "system.reg";
constexpr std::string_view kKernelInDriveC = "windows/system32/kernel32.dll";
constexpr std::size_t kLargestBottleConfig = 1 << 20;
constexpr std::string_view kProductNameKey = "\"ProductName\"=\"";
constexpr std::string_view kVendorWord = "Microsoft ";

// Whether the table reader gives the text back unchanged as the only cell of a line: the reader is the rule.
bool survivesTable(std::string_view text) {
    // The reader copies bytes without checking them, so invalid UTF-8 would come back equal and
    // has to be refused here.
    if (!text::isValidUtf8(text)) return false;
    const std::string textCell(text);
    const auto rows = tableRows(tableLine({textCell}));
    // "a|b" comes back as two cells and " a" as "a", so both fail. An empty text passes, which is
    // why isBottleName refuses it separately.
    return rows.size() == 1 && rows.front().size() == 1 && rows.front().front() == text;
}

}  // namespace

std::optional<fs::path> wineOnSearchPath(std::string_view searchPath) {
    std::size_t start = 0;
    // The bound includes the size itself, so a path that ends in a colon has one last empty entry.
    // With "/a:/b" start goes 0, 3, 6, and 6 is past the size of 5.
    while (start <= searchPath.size()) {
        const std::size_t colon = std::min(searchPath.find(':', start), searchPath.size());
        const std::string_view folder = searchPath.substr(start, colon - start);
        // An empty entry is the working folder, which is never where the engine is looked for.
        if (!folder.empty() && fs::path(folder).is_absolute()) {
            const fs::path wine = fs::path(folder) / "wine";
            if (platform::isExecutableFile(wine)) return wine;
        }
        start = colon + 1;
    }
    return std::nullopt;
}

bool isWinePrefix(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_regular_file(folder / kSystemRegistry, error)) return false;
    const auto kernel = paths::resolveInDriveC(folder / "drive_c", kKernelInDriveC);
    return kernel && fs::is_regular_file(*kernel, error);
}

bool isBottleName(std::string_view name) {
    // Refusing "/", "." and ".." keeps the joined path a direct child of the bottles folder. The
    // cast matters where char is signed: the bytes of a letter such as "é" would be negative there
    // and count as control characters.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }) &&
           survivesTable(name);
}

std::vector<WineBottle> wineBottles(const fs::path& bottlesFolder) {
    std::vector<WineBottle> bottles;
    std::error_code error;
    for (fs::directory_iterator entry(bottlesFolder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!isBottleName(name) || !isWinePrefix(entry->path())) continue;
        const fs::path folder = fs::absolute(entry->path(), error).lexically_normal();
        // bottlesTable prints the folder as it stands, so it must survive the reader as the name
        // does. An error from absolute skips this entry alone, since a successful increment clears
        // it.
        if (error || !survivesTable(folder.string())) continue;
        bottles.push_back({name, folder});
    }
    std::sort(bottles.begin(), bottles.end(), [](const WineBottle& a, const WineBottle& b) { return a.name < b.name; });
    return bottles;
}

std::optional<fs::path> wineBottleFolder(const fs::path& bottlesFolder, std::string_view name) {
    if (!isBottleName(name)) return std::nullopt;
    // The folder is joined as given, not made absolute or normalised as in wineBottles.
    const fs::path folder = bottlesFolder / fs::path(name);
    if (!isWinePrefix(folder)) return std::nullopt;
    return folder;
}

std::string tableCell(std::string_view text) {
    std::string cell;
    std::size_t hyphens = 0;
    for (std::size_t at = 0; at < text.size();) {
        const text::DecodedChar decoded = text::decodeUtf8At(text, at);
        const char32_t c = decoded.valid ? decoded.codepoint : U'\uFFFD';
        // An invalid byte is passed over singly and becomes one U+FFFD, so the loop always moves
        // on.
        at += decoded.valid ? decoded.length : 1;
        // The count runs on through a longer run: of five hyphens the first two stay and the other
        // three are replaced. Counting per cell is enough, because tableLine sets spaces and a bar
        // between cells.
        hyphens = c == U'-' ? hyphens + 1 : 0;
        if (c == U'|') {
            text::appendUtf8(cell, U'\u00A6');
        } else if (c < 0x20 || c == 0x7F) {
            cell += ' ';
        } else if (hyphens >= 3) {
            text::appendUtf8(cell, U'\u2010');
        } else {
            text::appendUtf8(cell, c);
        }
    }
    return cell;
}

std::string tableLine(const std::vector<std::string>& cells) {
    std::string line = "|";
    for (const std::string& cell : cells) line += " " + cell + " |";
    return line + "\n";
}

std::string bottlesTable(const std::vector<WineBottle>& bottles) {
    std::string table = tableLine({"Name", "Windows Version", "Path"});
    table += "|---|---|---|\n";
    for (const WineBottle& bottle : bottles) {
        // Only the version goes through tableCell, since it comes from the registry unchecked;
        // wineBottles has already held name and folder to the reader.
        table += tableLine({bottle.name, tableCell(windowsVersionOf(bottle.folder)), bottle.folder.string()});
    }
    return table;
}

fs::path bottleConfigOf(const fs::path& prefix) { return prefix / CrossOverEngine::layout::kBottleConfigName; }

std::map<std::string, std::string> bottleVariables(const fs::path& prefix) {
    std::map<std::string, std::string> variables;
    const auto text = files::readWholeFile(bottleConfigOf(prefix), kLargestBottleConfig);
    if (!text || !text::isValidUtf8(*text)) return variables;
    const patchers::SectionRules rules = patchers::kApplicationSectionRules;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = patchers::trimmed(rest.substr(0, end), rules.trim);
        // A last line without a line break has end at the size, and the inner min keeps
        // remove_prefix from going past it.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Keys are gathered from the lines of the whole file, whatever their section; value_of
        // then decides, and a key it finds no value for is left out. A repeated key is looked up
        // once.
        const std::optional<std::string> key = patchers::parsed_key(line, rules.trim);
        if (!key || variables.contains(*key)) continue;
        // The section's value of the key, as the switches read it back.
        if (auto value = patchers::value_of(*text, *key, rules)) variables.emplace(*key, std::move(*value));
    }
    return variables;
}

namespace {

std::string freshBottleConfigText() { return std::string(patchers::kEnvironmentSection) + "\n"; }

}  // namespace

bool writeFreshBottleConfig(const fs::path& prefix) {
    std::ofstream file(bottleConfigOf(prefix), std::ios::binary | std::ios::trunc);
    file << freshBottleConfigText();
    // The flush comes before the test so that a failed write of buffered text shows in the result,
    // as a failed opening does.
    return static_cast<bool>(file.flush());
}

bool makeMissingBottleConfig(const fs::path& bottlesFolder, const fs::path& config) {
    const fs::path prefix = config.parent_path();
    if (config != bottleConfigOf(prefix)) return false;
    // An empty optional is unequal to every path, so this also refuses a name or folder that is no
    // bottle. Paths are compared as written, so config must be spelt with the same bottlesFolder.
    if (wineBottleFolder(bottlesFolder, prefix.filename().string()) != prefix) return false;
    // Under the bottle writers' lock, so a write under way is not raced, and made only where nothing is.
    patchers::FileSystem& files = patchers::localFileSystem();
    try {
        // The lock is held to the end of the try block, over both the look and the write.
        const std::unique_ptr<patchers::WriteLock> lock = files.lockForWriting(config);
        if (!files.exists(config)) files.writeAtomically(config, freshBottleConfigText(), 0644);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The first line that starts with the key decides: "ProductName"="Microsoft Windows 10" gives
// Windows 10. A registry that cannot be opened yields no lines and so the empty text.
std::string windowsVersionOf(const fs::path& prefix) {
    std::ifstream registry(prefix / kSystemRegistry);
    for (std::string line; std::getline(registry, line);) {
        if (!line.starts_with(kProductNameKey)) continue;
        std::string_view value = std::string_view(line).substr(kProductNameKey.size());
        value = value.substr(0, value.find('"'));
        if (value.starts_with(kVendorWord)) value.remove_prefix(kVendorWord.size());
        return std::string(value);
    }
    return {};
}

}  // namespace tolvane::app::whisky
