#include "emu/formats/FolderScanner.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <unordered_set>

#include "core/text/AsciiCase.h"
#include "core/text/Utf8.h"
#include "emu/formats/ByteWindow.h"
#include "emu/formats/FileIdentification.h"
#include "emu/formats/FormatText.h"
#include "emu/formats/PackageResolver.h"
#include "emu/formats/PathText.h"

namespace zentaris::formats {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 7> kBootFileNames = {
    "eboot.bin", "param.sfo", "system.cnf", "param.json", "default.xbe", "default.xex", "ps3_disc.sfb",
};

constexpr std::array<std::string_view, 62> kCandidateExtensions = {
    "gb",  "md",  "gg",  "iso", "gcm",  "rvz",  "gcz",  "wad",  "wud",   "wux",    "wua", "rpx", "nsp",
    "xci", "nsz", "xcz", "nro", "nso",  "nds",  "dsi",  "3ds",  "cci",   "cia",    "cxi", "gba", "gbc",
    "nes", "unf", "sfc", "smc", "z64",  "v64",  "n64",  "chd",  "cue",   "m3u",    "pbp", "cso", "vpk",
    "sfb", "pkg", "pfs", "elf", "gdi",  "cdi",  "gen",  "smd",  "sms",   "32x",    "xbe", "xex", "ch8",
    "sc8", "a26", "pce", "neo", "ciso", "wbfs", "self", "xiso", "ffpkg", "ffpfsc",
};

// Extensions that identification would place by name alone while other programs use them too (Markdown,
// generic images, packages, binaries): such a file counts only when its content was recognised.
constexpr std::array<std::string_view, 5> kNeedMagic = {"md", "iso", "pkg", "elf", "bin"};

constexpr std::array<std::string_view, 8> kSkippedFolders = {
    "venv", ".git", "pods", "build", "target", "deriveddata", "__pycache__", "node_modules",
};
constexpr std::array<std::string_view, 5> kSkippedFolderSuffixes = {
    ".app", ".framework", ".xcodeproj", ".xcframework", ".photoslibrary",
};

template <std::size_t N>
bool is_one_of(std::string_view value, const std::array<std::string_view, N>& set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

int priority_of(std::string_view extension) {
    if (extension == "m3u") return 0;
    if (extension == "cue" || extension == "gdi") return 1;
    if (is_one_of(extension, std::array<std::string_view, 7>{"iso", "chd", "rvz", "wua", "nsp", "xci", "wbfs"}))
        return 2;
    return 3;
}

bool skip_folder(const fs::path& folder) {
    const std::string name = tolvane::text::toValidUtf8(folder.filename().native());
    if (name.starts_with('.')) return true;
    const std::string lower = tolvane::text::asciiLowercased(name);
    if (is_one_of(lower, kSkippedFolders)) return true;
    return std::any_of(kSkippedFolderSuffixes.begin(), kSkippedFolderSuffixes.end(),
                       [&](std::string_view suffix) { return lower.ends_with(suffix); });
}

// The last component of a listed entry's path, looked at in place: most entries of a large folder are passed
// over, and copying each name would cost more than the look.
std::string_view name_of(const fs::path& entry) {
    const std::string& path = entry.native();
    const std::size_t slash = path.rfind('/');
    return std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
}

// A file the scan looks into: one of the boot file names, or a name with one of the candidate extensions,
// compared without regard to ASCII case; names that are not UTF-8 never count.
bool is_candidate_file(std::string_view name) {
    if (name.empty() || name == "..") return false;
    const std::size_t dot = name.rfind('.');
    const bool candidate = tolvane::text::isOneOfIgnoringAsciiCase(name, kBootFileNames) ||
                           (dot != std::string_view::npos && dot != 0 &&
                            tolvane::text::isOneOfIgnoringAsciiCase(name.substr(dot + 1), kCandidateExtensions));
    return candidate && tolvane::text::isValidUtf8(name);
}

struct Candidate {
    fs::path path;
    int priority;
};

struct Subfolder {
    fs::path path;
    // Its canonical form when known from its folder's; empty when it has to be asked for.
    fs::path key;
};

class Walk {
public:
    Walk(std::size_t depth_limit, std::size_t item_limit, std::size_t folder_budget)
        : depth_limit_(depth_limit), item_limit_(item_limit), folder_budget_(folder_budget) {}

    // `key` is the folder's canonical form when the caller knows it (a subfolder of a canonical folder reached by
    // a name that is no link), else empty: canonicalising asks the system about every component of the path.
    void walk(const fs::path& path, fs::path key, std::size_t depth) {
        if (full() || depth > depth_limit_ || folders_entered_ >= folder_budget_) return;
        std::error_code error;
        bool canonical = !key.empty();
        if (!canonical) {
            key = fs::canonical(path, error);
            canonical = !error;
            if (error) key = path;
        }
        if (!visited_.insert(key).second) return;
        ++folders_entered_;

        // The folder is listed once: the listing also tells whether the folder can be an unpacked game. A folder
        // that cannot be listed (or only in part), or a root that is a file, is asked about as it stands.
        std::vector<Candidate> candidates;
        std::vector<Subfolder> folders;
        bool listed = false;
        bool may_be_game = true;
        fs::directory_iterator entries(path, error);
        if (!error) {
            listed = true;
            may_be_game = false;
            for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
                if (error) break;
                // The listing tells each entry's type; only a link (followed to what it names) or an entry of
                // unknown type costs a look at the file itself.
                const fs::directory_entry& entry = *entries;
                const std::string_view name = name_of(entry.path());
                may_be_game = may_be_game || names_unpacked_game_layout(name);
                std::error_code type_error;
                if (entry.is_regular_file(type_error)) {
                    if (is_candidate_file(name)) {
                        candidates.push_back({entry.path(), priority_of(lower_extension(name))});
                    }
                } else if (!type_error && entry.is_directory(type_error)) {
                    if (skip_folder(entry.path())) continue;
                    std::error_code link_error;
                    const bool plain = canonical && !entry.is_symlink(link_error) && !link_error;
                    folders.push_back({entry.path(), plain ? key / entry.path().filename() : fs::path()});
                }
            }
            if (error) may_be_game = true;
        }

        if (may_be_game) {
            auto self = resolve_path(path);
            if (self.ok() && self.value->metadata.system != ConsoleSystem::Unknown &&
                seen_.insert(self.value->boot_entry_path).second) {
                items_.push_back(ScannedConsoleItem{path_text(path), std::move(*self.value)});
                return;
            }
        }
        if (!listed) return;

        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.priority < b.priority; });
        for (const Candidate& candidate : candidates) {
            if (full()) return;
            consider(candidate.path);
        }
        if (depth >= depth_limit_) return;
        for (Subfolder& folder : folders) {
            if (full()) return;
            walk(folder.path, std::move(folder.key), depth + 1);
        }
    }

    std::vector<ScannedConsoleItem> take() { return std::move(items_); }

private:
    bool full() const { return items_.size() >= item_limit_; }

    void consider(const fs::path& file) {
        std::string text = path_text(file);
        if (seen_.count(text)) return;
        auto resolved = resolve_path(file);
        if (!resolved.ok() || resolved.value->metadata.system == ConsoleSystem::Unknown) return;
        if (is_one_of(lower_extension(file.filename().native()), kNeedMagic) &&
            !resolved.value->metadata.detected_by_magic) {
            return;
        }
        if (!seen_.insert(resolved.value->boot_entry_path).second) return;
        if (resolved.value->metadata_path) seen_.insert(*resolved.value->metadata_path);
        items_.push_back(ScannedConsoleItem{std::move(text), std::move(*resolved.value)});
    }

    std::size_t depth_limit_;
    std::size_t item_limit_;
    std::size_t folder_budget_;
    std::size_t folders_entered_ = 0;
    std::set<fs::path> visited_;
    std::unordered_set<std::string> seen_;
    std::vector<ScannedConsoleItem> items_;
};

}  // namespace

std::string ScannedConsoleItem::to_json() const {
    const RomMetadata& m = package.metadata;
    std::string out = "{";
    append_json_text_member(out, "path", path);
    append_json_text_member(out, "boot_entry_path", package.boot_entry_path);
    if (package.metadata_path) {
        append_json_text_member(out, "metadata_path", *package.metadata_path);
    } else {
        out += "\"metadata_path\":null,";
    }
    append_json_text_member(out, "system_id", slug(m.system));
    append_json_text_member(out, "system_name", display_name(m.system));
    append_json_text_member(out, "family", family(m.system));
    append_json_text_member(out, "recommended_core", recommended_core(m.system));
    append_json_text_member(out, "title", m.title);
    append_json_text_member(out, "game_id", m.game_id);
    append_json_text_member(out, "region", m.region);
    append_json_text_member(out, "format", m.format);
    append_json_text_member(out, "layout", m.layout);
    out += "\"file_size_bytes\":" + decimal(m.file_size_bytes);
    out += std::string(",\"is_directory\":") + (package.is_directory ? "true" : "false");
    out += std::string(",\"detected_by_magic\":") + (m.detected_by_magic ? "true" : "false") + ",";
    append_json_text_member(out, "encryption_state", token(package.encryption_state));
    append_json_text_member(out, "encryption_label", label(package.encryption_state));
    out += "\"boot_notes\":\"" + json_escape(package.boot_notes) + "\"}";
    return out;
}

std::vector<ScannedConsoleItem> scan_directory_for_console_games(std::string_view root, std::size_t depth_limit,
                                                                 std::size_t item_limit, std::size_t folder_budget) {
    Walk walk(std::clamp<std::size_t>(depth_limit, 1, kMaxScanDepth),
              std::clamp<std::size_t>(item_limit, 1, kMaxScanItems), folder_budget);
    walk.walk(fs::path(std::string(root)), fs::path(), 0);
    auto items = walk.take();
    std::stable_sort(items.begin(), items.end(), [](const ScannedConsoleItem& a, const ScannedConsoleItem& b) {
        const ConsoleSystem sa = a.package.metadata.system;
        const ConsoleSystem sb = b.package.metadata.system;
        if (family(sa) != family(sb)) return family(sa) < family(sb);
        if (display_name(sa) != display_name(sb)) return display_name(sa) < display_name(sb);
        return tolvane::text::asciiLowercased(a.package.metadata.title) <
               tolvane::text::asciiLowercased(b.package.metadata.title);
    });
    return items;
}

std::string scan_directory_json(std::string_view root, std::size_t depth_limit, std::size_t item_limit) {
    const auto items = scan_directory_for_console_games(root, depth_limit, item_limit);
    std::string out = "{\"root\":\"" + json_escape(tolvane::text::toValidUtf8(root)) +
                      "\",\"count\":" + decimal(items.size()) + ",\"items\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i].to_json();
    }
    out += "]}";
    return out;
}

}  // namespace zentaris::formats
