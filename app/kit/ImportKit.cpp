#include "app/kit/ImportKit.h"

#include <QString>

#include "app/kit/LocalGameBundleBuilder.h"
#include "app/kit/LocalGameTagLine.h"
#include "app/optimize/steam/SteamFolders.h"
#include "app/text/UserCharacters.h"

namespace tolvane::app::kit {

namespace {

constexpr qsizetype kShortestProductName = 4;
constexpr qsizetype kShortTitle = 9;

bool takesProductName(const QString& title, const QString& productName) {
    if (userCharacterCount(productName) < kShortestProductName) return false;
    return userCharacterCount(title) < kShortTitle || title.toLower().contains(QStringLiteral("setup"));
}

}  // namespace

tolvane::kit::LocalGameMetadata buildImportKit(const importer::ImportedGame& game,
                                               const std::optional<std::filesystem::path>& steamExecutable,
                                               const SteamInBottle& steam) {
    tolvane::kit::LocalGameMetadata metadata = buildPack(game, true);
    if (game.kind != importer::ImportedGameKind::windowsGame || !steamExecutable ||
        !optimize::existsAt(*steamExecutable)) {
        return metadata;
    }
    const SteamShortcutOutcome outcome = syncToSteam(game, metadata, steam);
    if (const auto* synced = std::get_if<SteamShortcutSynced>(&outcome)) metadata.steamShortcutAppID = synced->appID;
    return metadata;
}

void adoptImportKit(importer::ImportResult& result, const tolvane::kit::LocalGameMetadata& metadata) {
    importer::ImportedGame& game = result.game;
    game.metadata = metadata.toJson();
    if (game.kind == importer::ImportedGameKind::consoleGame) return;
    if (metadata.productName &&
        takesProductName(QString::fromStdString(game.title), QString::fromStdString(*metadata.productName))) {
        game.title = *metadata.productName;
    }
    const QString tagLine = compactTagLine(metadata);
    if (!tagLine.isEmpty()) game.notes = tagLine.toStdString();
    result.summaryMessage += " Extracted icon, artwork & info automatically.";
}

}  // namespace tolvane::app::kit
