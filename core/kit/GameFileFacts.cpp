/*
 * Turns a game's files into metadata: label and icon from an autorun.inf, names from a property
 * list, engine and graphics guesses from file names and raw bytes, sizes from the file system, and
 * publisher, year and format label from plain text. The exported functions keep no state between
 * calls and need no order. They lean on the helpers of the unnamed namespace, which sort folder
 * listings so that results repeat and lower ASCII letters before comparing. File system errors go
 * into error codes instead of being thrown, and each function turns them into its own empty
 * result.
 */
#include "core/kit/GameFileFacts.h"

#include <plist/plist.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "core/files/WholeFile.h"
#include "core/text/AsciiCase.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::kit {

namespace fs = std::filesystem;

namespace {

// Applied after sorting, so the same folder gives the same names on each run.
constexpr std::size_t kFingerprintNames = 120;
constexpr std::size_t kProbeBytes = 6u * 1024 * 1024;
// Bounds the time spent on huge folders. Subfolders count towards it as well as files, hidden
// entries do not.
constexpr int kSizeWalkEntries = 2500;

bool isHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

// The folder's visible entries in name order; empty when it cannot be listed.
std::vector<fs::path> visibleEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    // An error in the middle of the listing ends the loop, and the entries read until then are
    // kept.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!isHidden(it->path())) entries.push_back(it->path());
    }
    // Directory iteration has no defined order. Without the sort, which entries survive the
    // fingerprint's cut and which of two autorun files is found first could vary.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Latin-1 bytes equal their Unicode code points, so each byte is appended as one: 0xE9 becomes
// U+00E9, two bytes in UTF-8. The cast to unsigned char matters where char is signed, as 0xE9
// would otherwise turn into a negative number.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) text::appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string_view trimmed(std::string_view text) { return text::trimUnicodeWhiteSpace(text); }

// Takes off every quote at either end, paired or not. A value made of quotes alone comes back
// empty, which readAutorun checks for afterwards.
std::string_view withoutQuotes(std::string_view value) {
    while (!value.empty() && value.front() == '"') value.remove_prefix(1);
    while (!value.empty() && value.back() == '"') value.remove_suffix(1);
    return value;
}

// Whether `candidate` stays inside `folder` once both are resolved.
bool liesInside(const fs::path& candidate, const fs::path& folder) {
    std::error_code error;
    // Resolving both sides follows symbolic links, so a link inside the folder that points
    // elsewhere is judged by its destination.
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error) return false;
    const fs::path resolved = fs::weakly_canonical(candidate, error);
    if (error) return false;
    const fs::path relative = resolved.lexically_relative(base);
    // The comparison goes by path components: from /g/disc, the file /g/disc2/a.ico is
    // "../disc2/a.ico" and lies outside, although the two strings share a beginning. An empty
    // result means that no relative path exists.
    return !relative.empty() && *relative.begin() != "..";
}

// Section headers are skipped without being remembered, so keys count in whatever section they
// stand. Of several labels the last one stands.
std::optional<AutorunInfo> readAutorun(const fs::path& folder, const fs::path& file) {
    const std::optional<std::string> bytes = files::readWholeFile(file);
    if (!bytes) return std::nullopt;
    const std::string content = text::isValidUtf8(*bytes) ? *bytes : latin1ToUtf8(*bytes);
    AutorunInfo info;
    std::size_t start = 0;
    // The bound includes size() itself: the last line ends there, start then becomes size() + 1
    // and the loop stops. A "\r\n" pair yields an extra empty line between its two characters,
    // which is skipped below.
    while (start <= content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", start), content.size());
        const std::string_view line = trimmed(std::string_view(content).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '[') continue;
        // Equals signs before the key are passed over, so "=label=Game" still reads as the key
        // "label" with the value "Game".
        const std::size_t keyStart = line.find_first_not_of('=');
        if (keyStart == std::string_view::npos) continue;
        const std::size_t equals = line.find('=', keyStart);
        if (equals == std::string_view::npos || equals + 1 >= line.size()) continue;
        const std::string_view keyPiece = trimmed(line.substr(keyStart, equals - keyStart));
        const std::string_view valuePiece = trimmed(line.substr(equals + 1));
        if (keyPiece.empty() || valuePiece.empty()) continue;
        const std::string key = text::asciiLowercased(keyPiece);
        const std::string_view value = withoutQuotes(valuePiece);
        if (value.empty()) continue;
        if (key == "label") {
            info.label = std::string(value);
        } else if (key == "icon") {
            // Windows writes an icon as a file and an index, such as "game.ico,0". The part from
            // the first comma on is dropped, and without a comma the whole value stays.
            std::string path(value.substr(0, value.find(',')));
            std::replace(path.begin(), path.end(), '\\', '/');
            info.iconRelativePath = path;
            // Appending an absolute path with "/" would replace the folder altogether, so the root
            // is removed first. The is_relative test below still refuses such a path, and its text
            // is kept in iconRelativePath all the same.
            const fs::path icon = folder / fs::path(path).relative_path();
            std::error_code error;
            if (fs::is_regular_file(icon, error) && text::asciiLowercased(icon.extension().string()) == ".ico" &&
                fs::path(path).is_relative() && liesInside(icon, folder)) {
                info.resolvedIconPath = icon;
            }
        }
    }
    if (!info.label && !info.iconRelativePath) return std::nullopt;
    return info;
}

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};

// The node belongs to the dictionary and must not be freed here. The string is a copy allocated by
// libplist, which is why it is freed after being copied into the result. A value of another type,
// such as a number, counts as absent.
std::optional<std::string> plistText(plist_t dictionary, const char* key) {
    const plist_t node = plist_dict_get_item(dictionary, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(node, &value);
    if (value == nullptr) return std::nullopt;
    std::string text(value);
    std::free(value);
    return text;
}

// Takes the second piece of a reverse domain name: "com.acme-soft.racer" gives "Acme-Soft". Empty
// pieces are not counted, so "com..acme" gives "Acme", and an identifier with fewer than two
// pieces gives nothing.
std::optional<std::string> developerFromIdentifier(const std::optional<std::string>& identifier) {
    if (!identifier) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= identifier->size()) {
        const std::size_t dot = std::min(identifier->find('.', start), identifier->size());
        if (dot > start) parts.push_back(identifier->substr(start, dot - start));
        start = dot + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    // Each word capitalised: its first letter upper case, the rest lower case.
    std::string name = text::asciiLowercased(parts[1]);
    bool wordStart = true;
    for (char& c : name) {
        if (wordStart) c = text::asciiUpper(c);
        // A letter or digit continues the word and other ASCII characters end it. Bytes from 0x80
        // up are parts of UTF-8 sequences and also continue it, so a letter after an accented one
        // stays lower case.
        wordStart = !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      (static_cast<unsigned char>(c) >= 0x80));
    }
    return name;
}

// Matches anywhere inside a name or the probe, so "ue4" is found in "ue4game.exe". Names and probe
// are already in lower case, hence tokens must be written that way too.
bool containsToken(const std::set<std::string>& names, const std::string& probe, std::string_view token) {
    if (probe.find(token) != std::string::npos) return true;
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return name.find(token) != std::string::npos; });
}

// Library names stand as readable text in an executable's import table, so a plain search of its
// bytes can find them. A target with another extension gives an empty probe, leaving the names
// alone to decide.
std::string probeText(const fs::path& target) {
    if (text::asciiLowercased(target.extension().string()) != ".exe") return {};
    std::ifstream in(target, std::ios::binary);
    if (!in) return {};
    std::string bytes(kProbeBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer ends the read early. Cutting to the bytes really read keeps
    // the zero padding out of the search.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return text::asciiLowercased(text::toValidUtf8(bytes));
}

// Zero stands for both an empty file and a failure; computeGameSize treats the two alike.
std::uint64_t reportedSize(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

}  // namespace

std::optional<std::string> cleanText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string cleaned(trimmed(*text));
    const std::string lower = text::asciiLowercased(cleaned);
    // The whole text must equal the placeholder, so "Unknown Worlds" is kept. The text returned
    // has its original letter case.
    if (cleaned.empty() || lower == "todo" || lower == "unknown") return std::nullopt;
    return cleaned;
}

std::optional<AutorunInfo> parseAutorun(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        const std::vector<fs::path> entries = visibleEntries(folder);
        const auto autorun = std::find_if(entries.begin(), entries.end(), [](const fs::path& entry) {
            return text::asciiLowercased(entry.filename().string()) == "autorun.inf";
        });
        if (autorun == entries.end()) continue;
        // An autorun file that cannot be read, or that gives neither label nor icon, does not end
        // the search: the next folder gets its turn.
        if (auto info = readAutorun(folder, *autorun)) return info;
    }
    return std::nullopt;
}

std::optional<MacAppBundleInfo> parseMacAppInfo(const fs::path& bundle) {
    const std::optional<std::string> bytes = files::readWholeFile(bundle / "Contents" / "Info.plist");
    // The parser takes a 32-bit length. A larger size would be cut by the cast, and only a part of
    // the file parsed.
    if (!bytes || bytes->empty() || bytes->size() > UINT32_MAX) return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes->data(), static_cast<std::uint32_t>(bytes->size()), &raw);
    // Ownership is taken before the checks, so the tree is also freed when its root is not a
    // dictionary.
    const std::unique_ptr<void, PlistDeleter> root(raw);
    if (raw == nullptr || plist_get_node_type(raw) != PLIST_DICT) return std::nullopt;
    MacAppBundleInfo info;
    info.displayName = plistText(raw, "CFBundleDisplayName");
    // The second key is consulted when the first is missing or not a string. An empty string
    // counts as present and stops the fallback.
    if (!info.displayName) info.displayName = plistText(raw, "CFBundleName");
    info.version = plistText(raw, "CFBundleShortVersionString");
    if (!info.version) info.version = plistText(raw, "CFBundleVersion");
    info.copyright = plistText(raw, "NSHumanReadableCopyright");
    info.developerHint = developerFromIdentifier(plistText(raw, "CFBundleIdentifier"));
    return info;
}

EngineFingerprint fingerprintWindowsGame(const fs::path& target, const std::optional<fs::path>& gameDirectory) {
    std::set<std::string> names{text::asciiLowercased(target.filename().string())};
    if (gameDirectory) {
        std::vector<fs::path> entries = visibleEntries(*gameDirectory);
        if (entries.size() > kFingerprintNames) entries.resize(kFingerprintNames);
        for (const fs::path& entry : entries) names.insert(text::asciiLowercased(entry.filename().string()));
    }
    const std::string probe = probeText(target);
    auto has = [&](std::string_view token) { return containsToken(names, probe, token); };

    // The order decides, as the first match wins: a game that mentions both d3d12.dll and
    // d3d11.dll is reported as "DirectX 12". The token "d3dx9" has no extension because those
    // libraries carry a number, as in d3dx9_43.dll.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kInterfaces{{
        {"d3d12.dll", "DirectX 12"},
        {"vulkan-1.dll", "Vulkan"},
        {"d3d11.dll", "DirectX 11"},
        {"d3d9.dll", "DirectX 9"},
        {"d3dx9", "DirectX 9"},
        {"d3d8.dll", "DirectX 8"},
        {"ddraw.dll", "DirectDraw"},
        {"opengl32.dll", "OpenGL"},
    }};
    EngineFingerprint result{.graphicsAPI = "DirectX"};
    for (const auto& [token, api] : kInterfaces) {
        if (has(token)) {
            result.graphicsAPI = std::string(api);
            break;
        }
    }

    // The tests run from telling names to weak ones. The Bink video libraries come last because
    // games of many engines ship them, and testing them earlier would hide the real engine.
    if (has("unityplayer.dll") || has("unityengine")) {
        result.engineHint = "Unity";
    } else if (has("win64-shipping") || has("unrealengine") || has("ue4")) {
        // These are compared as whole entry names and not through has(), since words as common as
        // "speed.exe" or "frontend" would match inside longer names or the probed bytes.
        result.engineHint = "Unreal Engine";
    } else if (names.contains("frontend") && (names.contains("speed2.exe") || names.contains("speed.exe"))) {
        result.engineHint = "EA EAGL2";
    } else if (has("tier0.dll") || has("vstdlib.dll")) {
        result.engineHint = "Source Engine";
    } else if (has("crysystem.dll")) {
        result.engineHint = "CryEngine";
    } else if (has("godot")) {
        result.engineHint = "Godot";
    } else if (has("binkw32.dll") || has("bink2w64.dll")) {
        result.engineHint = "Classic PC Engine";
    }
    return result;
}

std::uint64_t computeGameSize(const fs::path& target, const std::optional<fs::path>& gameDirectory,
                              const std::optional<fs::path>& sourceImage) {
    if (sourceImage) {
        if (const std::uint64_t size = reportedSize(*sourceImage); size > 0) return size;
    }
    if (!gameDirectory) return reportedSize(target);
    // A game lying loose in a shared folder must not be charged for its neighbours. The leading
    // slash in the tests demands a whole folder name: "/home/Downloads/" matches after its last
    // slash is removed, "/home/mydownloads" does not.
    const std::string folder = text::asciiLowercased(gameDirectory->lexically_normal().string());
    std::string_view trimmedFolder = folder;
    while (trimmedFolder.size() > 1 && trimmedFolder.back() == '/') trimmedFolder.remove_suffix(1);
    if (trimmedFolder.ends_with("/downloads") || trimmedFolder.ends_with("/desktop") ||
        trimmedFolder == "/applications") {
        return reportedSize(target);
    }
    std::error_code error;
    fs::recursive_directory_iterator it(*gameDirectory, fs::directory_options::skip_permission_denied, error);
    if (error) return 0;
    std::uint64_t total = 0;
    int counted = 0;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        if (isHidden(it->path())) {
            // Skipping the entry alone would still descend into a hidden folder, so its recursion
            // is switched off too.
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (++counted > kSizeWalkEntries) break;
        // is_regular_file follows links, so the second test is what keeps a linked file's size out
        // of the sum. A file whose size cannot be read adds nothing and the walk goes on.
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            const std::uintmax_t size = it->file_size(error);
            if (!error) total += size;
        }
        error.clear();
    }
    return total;
}

// The slashes around each name demand a complete folder: "/games/Ubisoft/a.exe" matches,
// "/games/ubisoft-old/a.exe" does not. If a path holds several of them, the table's order decides
// and not their position. Backslashes are not recognised.
std::optional<std::string> inferDeveloperFromPath(std::string_view targetPath) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kPublishers{{
        {"/ea games/", "Electronic Arts"},
        {"/electronic arts/", "Electronic Arts"},
        {"/rockstar games/", "Rockstar Games"},
        {"/ubisoft/", "Ubisoft"},
        {"/activision/", "Activision"},
        {"/valve/", "Valve"},
        {"/blizzard/", "Blizzard Entertainment"},
        {"/gog games/", "GOG Classic"},
    }};
    const std::string lower = text::asciiLowercased(targetPath);
    for (const auto& [folder, publisher] : kPublishers) {
        if (lower.find(folder) != std::string::npos) return std::string(publisher);
    }
    return std::nullopt;
}

std::optional<int> extractYear(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string& s = *text;
    auto digit = [&](std::size_t at) { return s[at] >= '0' && s[at] <= '9'; };
    // Four characters must remain, which keeps the reads at at + 3 in range. The scan moves by
    // single characters and ignores neighbouring digits: "1998-2004" gives 1998, and "120054"
    // gives 2005.
    for (std::size_t at = 0; at + 4 <= s.size(); ++at) {
        const bool nineties = s.compare(at, 3, "199") == 0 && digit(at + 3);
        const bool twoThousands = s.compare(at, 2, "20") == 0 && s[at + 2] >= '0' && s[at + 2] <= '3' && digit(at + 3);
        if (nineties || twoThousands) {
            return (s[at] - '0') * 1000 + (s[at + 1] - '0') * 100 + (s[at + 2] - '0') * 10 + (s[at + 3] - '0');
        }
    }
    return std::nullopt;
}

std::optional<std::string> formatLabelForExtension(std::string_view extension) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kLabels{{
        {"iso", ".ISO Disc Image"},      {"dmg", ".DMG Disk Image"},       {"cdr", ".CDR Disc Image"},
        {"img", ".IMG Disk Image"},      {"exe", ".EXE Windows Game"},     {"msi", ".MSI Windows Installer"},
        {"zip", ".ZIP Archive"},         {"rar", ".RAR Archive"},          {"cbr", ".RAR Archive"},
        {"7z", ".7Z Archive"},           {"nkit.iso", "NKit Console ISO"}, {"tar", ".TAR Archive"},
        {"tgz", ".TAR Archive"},         {"gz", ".TAR Archive"},           {"xz", ".TAR Archive"},
        {"bz2", ".TAR Archive"},         {"zst", ".TAR Archive"},          {"app", ".APP macOS Bundle"},
        {"pkg", ".PKG macOS Installer"}, {"folder", "Game Folder"},
    }};
    // The whole extension must match, without a leading dot: "ISO" is found, ".iso" is not, and
    // "nkit.iso" has to arrive as one piece.
    const std::string lower = text::asciiLowercased(extension);
    for (const auto& [candidate, label] : kLabels) {
        if (candidate == lower) return std::string(label);
    }
    return std::nullopt;
}

}  // namespace tolvane::kit
