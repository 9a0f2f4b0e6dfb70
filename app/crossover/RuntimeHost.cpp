/*
 * Keeps a linked mirror of CrossOver's tree on disk and derives from it the launcher path and
 * environment for Wine processes. The path and the CrossOver environment are asked for separately,
 * and each request checks and repairs the mirror first, so both choose between mirror and
 * CrossOver's own tree by the same test. Repeated runs leave links that are already right, and a
 * launcher copy that still matches, untouched.
 */
#include "app/crossover/RuntimeHost.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/crossover/Bottles.h"
#include "app/paths/CrossOverLayout.h"
#include "app/paths/Paths.h"
#include "app/platform/process/Executable.h"

namespace tolvane::app::CrossOverEngine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLauncherName = "wine";

// Collects the names before the caller changes anything. An error midway ends the list with the
// names read so far; `listed` only tells whether the folder could be opened.
std::vector<std::string> entryNames(const Path& folder, bool& listed) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    listed = !error;
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

// A link at `at` pointing exactly at `target`; whatever else is there (another link, a file, a folder) goes.
void ensureLink(const Path& at, const Path& target) {
    std::error_code error;
    if (fs::read_symlink(at, error) == target && !error) return;
    fs::remove_all(at, error);
    fs::create_symlink(target, at, error);
}

// Absent for a missing file, so a missing copy never equals the size of a readable source.
std::optional<std::uintmax_t> sizeOf(const Path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) return std::nullopt;
    return size;
}

// The launcher copy is made beside its place and renamed over it, so a launch running at the same moment
// never starts a half-written launcher.
bool copyLauncher(const Path& source, const Path& target) {
    std::error_code error;
    // Staged in the target's own folder ("wine" becomes ".wine.staging"), because a rename
    // replaces a file in one step only within one file system.
    const Path staging = target.parent_path() / ("." + target.filename().string() + ".staging");
    // copy_file refuses an existing destination, so a leftover of an interrupted run has to go
    // first.
    fs::remove(staging, error);
    if (!fs::copy_file(source, staging, error) || error) {
        fs::remove(staging, error);
        return false;
    }
    // Set before the rename, so the launcher's name never shows a file that cannot be run.
    fs::permissions(staging, fs::perms(0755), error);
    fs::rename(staging, target, error);
    if (error) {
        fs::remove(staging, error);
        return false;
    }
    return true;
}

// A relative link target would be resolved from the link's folder, not from the working directory.
// Normalizing ("/a/./b" becomes "/a/b") keeps the text the same between runs, which ensureLink
// compares exactly.
Path absoluteRoot(const Path& root) {
    std::error_code error;
    const Path absolute = fs::absolute(root, error);
    return error ? root : absolute.lexically_normal();
}

// A variable that is not set here is left out, not passed on as empty.
void passOwnVariables(Environment& environment) {
    for (const char* name : kPassedVariables) {
        if (const char* value = std::getenv(name)) environment[name] = value;
    }
}

}  // namespace

Path crossOverLauncher(const Path& crossOverRoot) { return crossOverRoot / layout::kHostedFolder / kLauncherName; }

Path mirrorCrossOverFolder(const Path& mirrorRoot) { return mirrorRoot / layout::kMirrorCrossOverFolder; }

Path mirrorLauncher(const Path& mirrorRoot) {
    return mirrorCrossOverFolder(mirrorRoot) / kMirrorHostedFolder / kLauncherName;
}

bool prepareRuntimeHost(const Path& crossOverRootGiven, const Path& mirrorRoot) {
    const Path crossOverRoot = absoluteRoot(crossOverRootGiven);
    if (!platform::isExecutableFile(crossOverLauncher(crossOverRoot))) return false;
    const Path mirrorFolder = mirrorCrossOverFolder(mirrorRoot);
    const Path hostedFolder = mirrorFolder / kMirrorHostedFolder;
    std::error_code error;
    fs::create_directories(mirrorRoot / layout::kMirrorResourcesFolder, error);
    if (error) return false;
    fs::create_directories(hostedFolder, error);
    if (error) return false;
    // The application carries no icon resource for CrossOver to show, so the resources folder stays empty.

    bool listed = false;
    for (const std::string& name : entryNames(crossOverRoot, listed)) {
        // These names belong to the alias links made at the end; linking them to CrossOver here
        // would make each run replace them twice.
        if (name == layout::kHostedFolder || name == "bin") continue;
        ensureLink(mirrorFolder / name, crossOverRoot / name);
    }
    const Path crossOverHosted = crossOverRoot / layout::kHostedFolder;
    for (const std::string& name : entryNames(crossOverHosted, listed)) {
        const Path target = hostedFolder / name;
        if (name != kLauncherName) {
            ensureLink(target, crossOverHosted / name);
            continue;
        }
        const bool current = platform::isExecutableFile(target) && sizeOf(crossOverHosted / name) == sizeOf(target);
        if (!current && !copyLauncher(crossOverHosted / name, target)) return false;
    }
    for (const std::string_view alias : {std::string_view("bin"), layout::kHostedFolder}) {
        // The target is a bare folder name, resolved beside the link, so "bin/wine" in the mirror
        // reaches the launcher copy.
        ensureLink(mirrorFolder / alias, kMirrorHostedFolder);
    }
    // Also decides the case where CrossOver's launcher folder could not be listed and the loop
    // copied nothing.
    return platform::isExecutableFile(mirrorLauncher(mirrorRoot));
}

bool prepareTolvaneRuntimeHost() { return prepareRuntimeHost(crossOverRoot(), Paths::runtimeHost()); }

Path hostedWine() {
    if (prepareTolvaneRuntimeHost()) return mirrorLauncher(Paths::runtimeHost());
    return crossOverLauncher(crossOverRoot());
}

Environment launchEnvironment() {
    Environment environment;
    passOwnVariables(environment);
    environment["HOME"] = realUserHome().string();
    environment["CX_BOTTLE"] = discoverBottleName();
    environment["CX_ROOT"] =
        prepareTolvaneRuntimeHost() ? mirrorCrossOverFolder(Paths::runtimeHost()).string() : crossOverRoot().string();
    return environment;
}

// Needs no mirror and sets no CX_ variables: the prefix is named by WINEPREFIX alone.
Environment plainWineEnvironment(const Path& prefix) {
    Environment environment;
    passOwnVariables(environment);
    environment["HOME"] = realUserHome().string();
    environment["WINEPREFIX"] = prefix.string();
    return environment;
}

}  // namespace tolvane::app::CrossOverEngine
