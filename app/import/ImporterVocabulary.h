#pragma once

#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/import/ImportedGame.h"

// What every import road shares: the extension sets that classify an item, the result of an import, its
// errors with their texts, and the name helpers.
namespace tolvane::app::importer {

using ExtensionSet = std::set<std::string, std::less<>>;

const ExtensionSet& windowsExtensions();
const ExtensionSet& discExtensions();
const ExtensionSet& archiveExtensions();
// The macOS package kinds, plus "appimage": a native program of this system takes the application road.
const ExtensionSet& macExtensions();
const ExtensionSet& consoleExtensions();
// The union of the five sets, sorted by character code.
const std::vector<std::string>& allSupportedExtensions();

// The MIME types of what the add-game panel and the desktop entry accept, computed afresh on each call: a
// folder, a native program package, a disc image and a zip archive, then the desktop's type of each supported
// extension, each once, leaving out extensions the desktop has no file type for.
std::vector<std::string> supportedContentTypes();

// Folder names that say nothing about the game inside them (an installer in Downloads keeps its own name).
const ExtensionSet& genericParentFolderNames();

struct ImportResult {
    ImportedGame game;
    bool autoLaunchRecommended = false;
    std::string summaryMessage;
};

// Thrown by the import roads (file system errors of the roads pass through as they are); also returned by
// the steps that report rather than throw.
class GameImportError : public std::exception {
public:
    enum class Kind { unsupportedFormat, mountFailed, extractionFailed, noLaunchableFound, rarExtractorMissing };

    static GameImportError unsupportedFormat(std::string extensionOrName) {
        return {Kind::unsupportedFormat, std::move(extensionOrName)};
    }
    static GameImportError mountFailed(std::string reason) { return {Kind::mountFailed, std::move(reason)}; }
    static GameImportError extractionFailed(std::string reason) { return {Kind::extractionFailed, std::move(reason)}; }
    static GameImportError noLaunchableFound(std::string name) { return {Kind::noLaunchableFound, std::move(name)}; }
    // `triedTools` names the extractors that ran and failed, in order ("bsdtar", "unar", "unrar", "7z").
    static GameImportError rarExtractorMissing(const std::vector<std::string>& triedTools = {});

    Kind kind() const { return kind_; }
    const std::string& payload() const { return payload_; }
    // The text shown to the user.
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const GameImportError& a, const GameImportError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    GameImportError(Kind kind, std::string payload);

    Kind kind_;
    std::string payload_;
    std::string description_;
};

// "_" and "." become blanks and runs of white space one blank; a name that would come out empty stays as
// it was.
std::string cleanDisplayTitle(std::string_view rawName);

// The file name without ".tar.gz", ".tar.xz", ".tar.bz2" or ".tar.zst" (in any case), else without its last
// extension.
std::string stripCompoundArchiveExtension(std::string_view fileName);

// The extension of a path's last component in lower case, without the dot; empty when there is none.
std::string lowerExtension(std::string_view fileName);

// A name between curly quotation marks, as the import summaries and progress lines show it.
std::string quotedName(const std::string& name);

}  // namespace tolvane::app::importer
