#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

#include "app/import/ImportedGame.h"
#include "app/kit/ArtComposition.h"
#include "core/kit/GameFileFacts.h"
#include "core/kit/WindowsExecutableFacts.h"

// The facts of one imported game as the kit builder assembles them from its files, before any picture is drawn.
namespace tolvane::app::kit {

struct KitFacts {
    std::optional<tolvane::kit::AutorunInfo> autorun;
    std::optional<tolvane::kit::PEBinaryInfo> executable;
    std::optional<tolvane::kit::MacAppBundleInfo> macApp;
    QString displayTitle;
    std::optional<std::string> productName;
    std::optional<std::string> developer;
    std::optional<std::string> fileDescription;
    std::optional<std::string> version;
    std::optional<std::string> copyright;
    std::optional<std::int64_t> releaseYear;
    std::string architecture;
    std::string graphicsAPI;
    std::optional<std::string> engineHint;
    std::string genre;
    std::string controlsSummary;
    std::uint64_t diskSizeBytes = 0;
    std::string sourceFormatLabel;
    Accent accent;
};

// The folder the import unpacked the game into, in the extract root of our own drive C or of the chosen
// CrossOver bottle; none for a game linked in place, whose folder is the user's and may hold other games.
std::optional<std::filesystem::path> unpackedGameFolder(const importer::ImportedGame& game);

// Reads the game's files (autorun.inf in the mount folder and the game folder, the executable's header and
// version texts, a Mac application's Info.plist, the fingerprint and the size) and settles which source wins.
KitFacts gatherKitFacts(const importer::ImportedGame& game, const std::optional<std::filesystem::path>& gameFolder,
                        const std::optional<std::filesystem::path>& mountFolder);

// The graphics interface and engine by the game's kind: only Windows games are fingerprinted from their files.
tolvane::kit::EngineFingerprint fingerprintByKind(importer::ImportedGameKind kind, const std::filesystem::path& target,
                                                  const std::optional<std::filesystem::path>& gameFolder);
// The source format's label, by the extension's table, else by the game's kind.
std::string readableFormatLabel(std::string_view extension, importer::ImportedGameKind kind);
// The accent colour the pictures are drawn in, by the catalogue's genre text.
Accent accentForGenre(std::string_view genre);
// The one-line summary: format, architecture, graphics interface, engine, "by" the developer, "(year)", after the
// file description and an em dash when it says more than the title.
std::string kitSummary(const KitFacts& facts);

}  // namespace tolvane::app::kit
