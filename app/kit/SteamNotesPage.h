#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>

#include "app/import/ImportedGame.h"
#include "core/kit/LocalGameMetadata.h"

// The notes page Steam shows for an imported game's shortcut: the facts of its kit and how to reach the
// application's full-screen controls, in the account's notes folder.
namespace tolvane::app::kit {

// "notes_shortcut_" and the title with "_" for every character that is punctuation or a space, or that is made of
// more than one Unicode scalar.
QString steamNotesFileName(const QString& title);

// The page's lines; `driveC` is the bottle's, for the executable's Windows path.
QStringList steamNotesLines(const importer::ImportedGame& game, const tolvane::kit::LocalGameMetadata& metadata,
                            const std::filesystem::path& driveC);

// <account>/2371090/remote, where Steam's notes keep their pages.
std::filesystem::path steamNotesFolder(const std::filesystem::path& accountFolder);

// Writes the page into steamNotesFolder(), replacing an earlier one whole; false when it could not.
bool writeSteamNotes(const importer::ImportedGame& game, const tolvane::kit::LocalGameMetadata& metadata,
                     const std::filesystem::path& accountFolder, const std::filesystem::path& driveC,
                     std::chrono::system_clock::time_point now);

}  // namespace tolvane::app::kit
