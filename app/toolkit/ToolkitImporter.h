#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <stdexcept>

// Imports the Windows-side D3DMetal runtime of Apple's Game Porting Toolkit into the application's own Wine
// runtime folder, from the toolkit's disk image or from a folder holding its files, and records the import in
// a marker file whose presence tells the rest of the application that a toolkit runtime is there.
namespace tolvane::app::ToolkitImporter {

struct Result {
    QString kind;   // "Apple's toolkit image" or "the toolkit folder", for the end of a sentence
    int files = 0;  // top-level entries copied, summed over the copied folders
};

class ToolkitError : public std::runtime_error {
public:
    enum class Case { notFound, mountFailed, noRuntimeFound };

    explicit ToolkitError(Case which);
    Case which() const { return which_; }
    // The text the user is shown.
    QString description() const;

    friend bool operator==(const ToolkitError& a, const ToolkitError& b) { return a.which_ == b.which_; }

private:
    Case which_;
};

// How long opening a disk image may take.
inline constexpr double kImageOpenTimeLimitSeconds = 30;

// Imports from `source`: a disk image when its extension is "dmg" in any letter case (opened by extracting it
// with 7z into a private temporary folder, removed again on every way out), else a folder searched in place.
// Copies the folder found ("x86_64-windows" holding "d3d12.dll") to lib/wine/x86_64-windows of the runtime
// folder, its "x86_64-unix" sibling to lib/wine/x86_64-unix and the "external" folder beside its parent to
// lib/external, then writes the marker. Throws ToolkitError (mountFailed, noRuntimeFound) or the file system's
// error when the marker cannot be written.
Result install(const std::filesystem::path& source);

// The first "x86_64-windows" folder holding "d3d12.dll" under `root` (hidden entries left out, names compared
// exactly), or absent.
std::optional<std::filesystem::path> findWindowsRuntime(const std::filesystem::path& root);

}  // namespace tolvane::app::ToolkitImporter
