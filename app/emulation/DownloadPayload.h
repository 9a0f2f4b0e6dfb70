#pragma once

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// What a downloaded payload holds and the checks made on it before anything of it is installed.
namespace tolvane::app::emulation {

// The payload's fixed file name: "payload" and the suffix the asset's name ends in when it is one of the
// known ones ("payload.zip" for an address without a file name), else "payload".
std::string payloadName(std::string_view assetFileName);

// The first item below `folder`, a folder coming before its contents, whose extension is `extension` (lower
// case, no dot; compared ignoring case) and that is a folder or not as asked. Hidden items and what lies in
// them are never candidates. Absent when the folder cannot be read.
std::optional<std::filesystem::path> findFirstItem(const std::filesystem::path& folder, std::string_view extension,
                                                   bool isDir);

// The folder that holds the first regular file below `folder` named `programName` (ignoring case), in the
// same order as above.
std::optional<std::filesystem::path> findProgramFolder(const std::filesystem::path& folder,
                                                       std::string_view programName);

// Whether the file is an AppImage: an ELF program with the AppImage mark (type 1 or 2) after its magic.
bool isAppImage(const std::filesystem::path& file);

// Whether every entry of the archive stays inside the folder it is unpacked into (no absolute name, no ".."
// step). False when the archive's entries cannot be listed.
bool archiveEntriesStayInside(const std::filesystem::path& archive);

// The SHA-256 of a file as lower-case hex; absent when it cannot be read.
std::optional<QByteArray> fileSha256(const std::filesystem::path& file);

// The lines `sha256sum -c` checks the installed item with, run in the item's folder: one for a file, one for
// each regular file of a folder (in name order). Absent when a file cannot be read. `knownFileSha256` is the
// digest of a file item when it is already known.
std::optional<std::string> sha256Lines(const std::filesystem::path& item, const std::string& itemName,
                                       const std::optional<QByteArray>& knownFileSha256);

}  // namespace tolvane::app::emulation
