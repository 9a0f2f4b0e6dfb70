/*
 * Holds the decisions behind an imported game's sheet as free functions without state: which
 * pills, buttons and fact rows appear, in which order and with which wording. Each works only from
 * its arguments, so the same game and kit record give the same result. Titles and kinds decide
 * what can be shown before a kit exists, while the kit record adds to it or refines it.
 */
#include "app/kit/LocalGameSheetRules.h"

#include <QString>

#include <algorithm>
#include <array>

#include "app/import/ImportedGameFacts.h"
#include "app/text/ByteCountText.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::kit {

namespace {

// Lower-cased title fragments of games that are played by two on one machine or over a LAN.
constexpr std::array<std::u16string_view, 5> kLocalMultiplayerTitles = {u"underground 2", u"split", u"kart",
                                                                        u"street fighter", u"tekken"};

// Matches fragments anywhere in the title, even inside a word: "Tekken 7" is lowered to "tekken 7"
// and contains "tekken". The title must be lowered because the fragments are lower case and
// contains compares exactly here.
bool playsTogetherLocally(const std::string& title) {
    const QString lowered = QString::fromStdString(title).toLower();
    for (const std::u16string_view fragment : kLocalMultiplayerTitles) {
        if (lowered.contains(QStringView(fragment))) return true;
    }
    return false;
}

}  // namespace

std::vector<GamePill> localPlayModePills(const std::string& title,
                                         const std::optional<tolvane::kit::LocalGameMetadata>& metadata) {
    std::vector<GamePill> pills{{"Single-Player", "person.fill", PillTint::secondary}};
    if (playsTogetherLocally(title)) {
        pills.push_back({"Split-Screen / Local", "rectangle.split.2x1.fill", PillTint::cyan});
        pills.push_back({"LAN Multiplayer", "person.2.fill", PillTint::blue});
    }
    // Without a kit record this is false, so a game whose kit is not built yet gets the keyboard
    // pill.
    const bool controller =
        metadata &&
        QString::fromStdString(metadata->controlsSummary).contains(QStringLiteral("Controller"), Qt::CaseInsensitive);
    if (controller) {
        pills.push_back({"Controller Ready", "gamecontroller.fill", PillTint::indigo});
    } else {
        pills.push_back({"Keyboard & Mouse", "keyboard", PillTint::secondary});
    }
    if (metadata && !metadata->graphicsAPI.empty()) {
        pills.push_back({metadata->graphicsAPI, "sparkles.tv.fill", PillTint::purple});
    }
    return pills;
}

// The order of the pushes is the order of the buttons. Play and the rebuild are offered for all
// kinds, and the play title comes from the kind's facts.
std::vector<SheetActionButton> sheetActions(importer::ImportedGameKind kind, bool hasMetadata) {
    const importer::ImportedKindFacts facts = importer::importedKindFacts(kind);
    std::vector<SheetActionButton> actions{{SheetAction::play, facts.startTitle, "play.fill"}};
    if (facts.offersSteamSync) {
        actions.push_back({SheetAction::syncToSteam, "Sync to Steam", "arrow.triangle.2.circlepath.circle"});
    }
    actions.push_back({SheetAction::rebuild, "Rebuild Art & Info", "sparkles"});
    if (hasMetadata) actions.push_back({SheetAction::assetsFolder, "Assets Folder", "folder"});
    return actions;
}

std::string_view sheetActionName(SheetAction action) {
    switch (action) {
    case SheetAction::play: return "play";
    case SheetAction::syncToSteam: return "syncToSteam";
    case SheetAction::rebuild: return "rebuild";
    case SheetAction::assetsFolder: return "assetsFolder";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new action lacks a name.
    return {};
}

std::string vaultBackupText(std::int64_t fileCount, std::int64_t totalBytes) {
    // Clamped before the cast, since -1 would otherwise become 18446744073709551615 bytes.
    const auto bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(totalBytes, 0));
    return "Vault backup active: " + text::formatInteger(fileCount) + (fileCount == 1 ? " file (" : " files (") +
           fileByteCountText(bytes).toStdString() + ")";
}

// "/games/doom/" loses its slash and gives "doom"; "game.exe" has no slash and comes back whole;
// an empty path stays empty. Only forward slashes separate components.
std::string lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // The loop above keeps a lone slash, and the substr below would turn it into an empty name.
    if (path == "/") return std::string(path);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<gamefacts::FactRow> extractedInfoRows(const importer::ImportedGame& game,
                                                  const tolvane::kit::LocalGameMetadata& metadata) {
    std::vector<gamefacts::FactRow> rows;
    const auto add = [&rows](const char* label, std::string value) { rows.push_back({label, std::move(value)}); };
    // Tests presence, not content: an optional that holds an empty string still gets its row.
    const auto addPresent = [&add](const char* label, const std::optional<std::string>& value) {
        if (value) add(label, *value);
    };
    // The game's title stands in only when the product name is absent, so this row always exists.
    add("Product Name", metadata.productName.value_or(game.title));
    addPresent("Developer / Publisher", metadata.developer);
    addPresent("Version", metadata.version);
    if (metadata.releaseYear) add("Release / Build Year", text::formatInteger(*metadata.releaseYear));
    addPresent("Copyright", metadata.copyright);
    add("Format", metadata.sourceFormatLabel);
    add("Architecture", metadata.architecture);
    add("Graphics API", metadata.graphicsAPI);
    addPresent("Engine", metadata.engineHint);
    add("Genre", metadata.genre);
    add("Controls", metadata.controlsSummary);
    // Zero stands for an unknown size, so it gets no row instead of a size of zero bytes.
    if (metadata.diskSizeBytes != 0) add("Size", fileByteCountText(metadata.diskSizeBytes).toStdString());
    addPresent("Artwork Source", metadata.artSourceNote);
    if (metadata.steamShortcutAppID) add("Steam Shortcut ID", text::formatInteger(*metadata.steamShortcutAppID));
    add("Executable", lastPathComponent(game.targetPath));
    return rows;
}

}  // namespace tolvane::app::kit
