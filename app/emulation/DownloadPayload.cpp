/*
 * Names a downloaded file, looks through what it unpacked to, and computes the digests recorded
 * beside an installed item. The two finders share one walk, firstBelow, and differ in the test
 * they hand it, so both meet items in the same order and pass over hidden ones. Nothing is kept
 * between calls, and read failures come back as an absent value or false. The archive check reads
 * entry names alone, so it has to run before extraction to be of use.
 */
#include "app/emulation/DownloadPayload.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "app/platform/process/BoundedProcess.h"
#include "core/ledger/LedgerDigest.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::emulation {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 10> kKnownSuffixes = {
    ".tar.gz", ".tar.xz", ".tar.bz2", ".tar.zst", ".tgz", ".zip", ".7z", ".appimage", ".tar", ".dmg",
};
constexpr double kListingTimeoutSeconds = 60.0;

bool isHidden(const fs::path& path) { return path.filename().string().starts_with('.'); }

// Walks `folder` depth first in listing order, hidden items skipped with what lies in them, until `take`
// answers true for an item.
template <typename Take>
std::optional<fs::path> firstBelow(const fs::path& folder, Take take) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    if (error) return std::nullopt;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) return std::nullopt;
        if (isHidden(it->path())) {
            // The iterator would otherwise step into a hidden folder after the `continue`, and its
            // contents have visible names of their own. Links are left out because a default
            // recursive iterator does not descend into them.
            if (it->is_directory(error) && !it->is_symlink(error)) it.disable_recursion_pending();
            continue;
        }
        if (take(*it)) return it->path();
    }
    return std::nullopt;
}

// Splits the name at its slashes and looks for a step that is exactly "..": for "a/../b" the steps
// are "a", then ".." at offset 2, which answers true, while "..a/b" passes. A missing slash gives
// npos, cut back to the name's length so that the last step is tested too.
bool nameLeavesFolder(std::string_view name) {
    if (name.starts_with('/')) return true;
    std::size_t at = 0;
    while (at <= name.size()) {
        const std::size_t slash = std::min(name.find('/', at), name.size());
        if (name.substr(at, slash - at) == "..") return true;
        at = slash + 1;
    }
    return false;
}

}  // namespace

std::string payloadName(std::string_view assetFileName) {
    if (assetFileName.empty()) return "payload.zip";
    const std::string lower = text::asciiLowercased(assetFileName);
    for (const std::string_view suffix : kKnownSuffixes) {
        // The name must be longer than the suffix, so "Core.TAR.GZ" gives "payload.tar.gz" but a
        // bare ".zip" gives "payload".
        if (lower.size() > suffix.size() && lower.ends_with(suffix)) return "payload" + std::string(suffix);
    }
    return "payload";
}

std::optional<fs::path> findFirstItem(const fs::path& folder, std::string_view extension, bool isDir) {
    return firstBelow(folder, [&](const fs::directory_entry& entry) {
        const std::string suffix = text::asciiLowercased(entry.path().extension().string());
        if (suffix.size() < 2 || std::string_view(suffix).substr(1) != extension) return false;
        std::error_code error;
        const bool folder = entry.is_directory(error);
        // An entry whose type cannot be read counts as not a folder.
        return (!error && folder) == isDir;
    });
}

std::optional<fs::path> findProgramFolder(const fs::path& folder, std::string_view programName) {
    const std::string wanted = text::asciiLowercased(programName);
    const auto program = firstBelow(folder, [&](const fs::directory_entry& entry) {
        std::error_code error;
        return text::asciiLowercased(entry.path().filename().string()) == wanted && entry.is_regular_file(error) &&
               !entry.is_symlink(error);
    });
    if (!program) return std::nullopt;
    return program->parent_path();
}

bool isAppImage(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::array<char, 11> head{};
    if (!stream.read(head.data(), head.size())) return false;
    const bool elf = head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
    return elf && head[8] == 'A' && head[9] == 'I' && (head[10] == 1 || head[10] == 2);
}

bool archiveEntriesStayInside(const fs::path& archive) {
    platform::BoundedRun run;
    run.executable = "/usr/bin/bsdtar";
    run.arguments = {"-tf", archive.string()};
    run.timeoutSeconds = kListingTimeoutSeconds;
    run.captureStdout = true;
    const platform::BoundedProcessResult listing = platform::runBoundedProcess(run);
    if (listing.exitCode != 0) return false;
    std::size_t at = 0;
    const std::string_view names = listing.stdoutBytes;
    while (at < names.size()) {
        const std::size_t end = std::min(names.find('\n', at), names.size());
        if (nameLeavesFolder(names.substr(at, end - at))) return false;
        at = end + 1;
    }
    return true;
}

std::optional<QByteArray> fileSha256(const fs::path& file) {
    std::ifstream input(file, std::ios::binary);
    if (!input) return std::nullopt;
    ledger::Sha256 hash;
    std::vector<char> piece(1 << 20);
    // The last read usually comes up short and reports failure, yet its bytes count: 2.5 MiB
    // arrives as two full pieces and one of 0.5 MiB, and the read after that has a count of zero
    // and ends the loop.
    while (input.read(piece.data(), static_cast<std::streamsize>(piece.size())) || input.gcount() > 0) {
        hash.add(std::string_view(piece.data(), static_cast<std::size_t>(input.gcount())));
    }
    // Reaching the end sets the fail and end marks but not bad, which tells a read error apart
    // from a finished file.
    if (input.bad()) return std::nullopt;
    return QByteArray::fromStdString(ledger::lowercaseHex(hash.finish()));
}

std::optional<std::string> sha256Lines(const fs::path& item, const std::string& itemName,
                                       const std::optional<QByteArray>& knownFileSha256) {
    std::error_code error;
    if (!fs::is_directory(item, error)) {
        const auto digest = knownFileSha256 ? knownFileSha256 : fileSha256(item);
        if (!digest) return std::nullopt;
        return digest->toStdString() + "  " + itemName + "\n";
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(item, error), end; !error && it != end; it.increment(error)) {
        // Paths are kept relative to `item`, so the lines can be written under `itemName` even
        // while the folder still has another name. Links are left out, hidden files are not.
        if (it->is_regular_file(error) && !it->is_symlink(error)) files.push_back(it->path().lexically_relative(item));
    }
    if (error) return std::nullopt;
    std::sort(files.begin(), files.end());
    std::string lines;
    for (const fs::path& file : files) {
        const auto digest = fileSha256(item / file);
        if (!digest) return std::nullopt;
        lines += digest->toStdString() + "  " + (fs::path(itemName) / file).string() + "\n";
    }
    // An empty folder gives empty text, which is not the same as absent.
    return lines;
}

}  // namespace tolvane::app::emulation
