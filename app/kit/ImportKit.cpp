/*
 * Builds the kit of a newly imported game, offers the game to Steam, and later writes the kit's
 * findings into the import result. buildImportKit runs first and leaves the game untouched;
 * adoptImportKit then applies the kit it returned to the same game. Both work out the title
 * through listedTitle, which keeps the shortcut's name and the listed name the same.
 */
#include "app/kit/ImportKit.h"

#include <QLoggingCategory>
#include <QString>

#include "app/bottlesteam/SteamFolders.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/kit/LocalGameTagLine.h"
#include "app/text/UserCharacters.h"

namespace tolvane::app::kit {

namespace {

Q_LOGGING_CATEGORY(importKitLog, "tolvane.kit.import")

constexpr qsizetype kShortestProductName = 4;
constexpr qsizetype kShortTitle = 9;

// Lengths are counted in user characters. "GAME1" gives way to "Star Harbour", and so does the
// longer "Setup_v2_full" because it names a setup, but a product name of three characters is
// refused whatever the title.
bool takesProductName(const QString& title, const QString& productName) {
    if (userCharacterCount(productName) < kShortestProductName) return false;
    return userCharacterCount(title) < kShortTitle || title.toLower().contains(QStringLiteral("setup"));
}

// The title the game is listed by once its kit is known.
std::string listedTitle(const importer::ImportedGame& game, const tolvane::kit::LocalGameMetadata& metadata) {
    if (game.kind == importer::ImportedGameKind::consoleGame || !metadata.productName) return game.title;
    const bool named =
        takesProductName(QString::fromStdString(game.title), QString::fromStdString(*metadata.productName));
    return named ? *metadata.productName : game.title;
}

}  // namespace

ImportKit buildImportKit(const importer::ImportedGame& game,
                         const std::optional<std::filesystem::path>& steamExecutable, const SteamInBottle& steam) {
    ImportKit kit{buildPack(game, true)};
    if (game.kind != importer::ImportedGameKind::windowsGame || !steamExecutable ||
        !bottlesteam::existsAt(*steamExecutable)) {
        return kit;
    }
    // The shortcut is named as the game is listed, so Steam and the library agree and a later sync keeps its id.
    importer::ImportedGame listed = game;
    // Needs the finished metadata, since the product name comes from there.
    listed.title = listedTitle(game, kit.metadata);
    SteamShortcutOutcome outcome = syncToSteam(listed, kit.metadata, steam);
    if (const auto* synced = std::get_if<SteamShortcutSynced>(&outcome)) {
        kit.metadata.steamShortcutAppID = synced->appID;
        return kit;
    }
    // std::get throws if the outcome holds another alternative. The outcome is moved from here and
    // must not be read again.
    kit.steamRefusal = std::get<SteamShortcutRefused>(std::move(outcome));
    qCWarning(importKitLog).noquote() << "Steam shortcut not written:"
                                      << refusalBanner(*kit.steamRefusal, QString::fromStdString(listed.title));
    return kit;
}

void adoptImportKit(importer::ImportResult& result, const ImportKit& kit) {
    importer::ImportedGame& game = result.game;
    game.metadata = kit.metadata.toJson();
    if (game.kind == importer::ImportedGameKind::consoleGame) return;
    // Replaced before the refusal text below, so that text names the title Steam was offered.
    game.title = listedTitle(game, kit.metadata);
    const QString tagLine = compactTagLine(kit.metadata);
    // An empty tag line leaves the notes as they were.
    if (!tagLine.isEmpty()) game.notes = tagLine.toStdString();
    result.summaryMessage += " Extracted icon, artwork & info automatically.";
    if (kit.steamRefusal) {
        result.summaryMessage +=
            " " + refusalBanner(*kit.steamRefusal, QString::fromStdString(game.title)).toStdString();
    }
}

}  // namespace tolvane::app::kit
