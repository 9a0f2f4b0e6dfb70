/*
 * Checks the plain functions that turn a game's title, kind, path and kit record into the sheet's
 * pills, action buttons, info rows and vault line. The calls share no state, so several tests walk
 * a table of inputs. Lists are compared as whole vectors, which makes the order of entries part of
 * the rule. Small helpers cut a result down to its labels or titles where the other members do not
 * matter.
 */
#include "app/kit/LocalGameSheetRules.h"

#include <gtest/gtest.h>

namespace tolvane::app::kit {
namespace {

using importer::ImportedGameKind;
using tolvane::kit::LocalGameMetadata;

std::vector<std::string> labels(const std::vector<GamePill>& pills) {
    std::vector<std::string> result;
    for (const GamePill& pill : pills) result.push_back(pill.label);
    return result;
}

struct PillCase {
    const char* title;
    // An empty optional means no kit at all, which differs from a kit with empty fields, though
    // both end up with the keyboard pill.
    std::optional<LocalGameMetadata> metadata;
    std::vector<std::string> expected;
};

TEST(LocalPlayModePills, FollowTheTitleAndTheKitsFacts) {
    // The capitals here and in the titles KART and UNDERGROUND show that words are matched without
    // regard to case.
    const LocalGameMetadata controller{.graphicsAPI = "DirectX 9", .controlsSummary = "Keyboard & CONTROLLER"};
    const LocalGameMetadata keyboard{.graphicsAPI = "", .controlsSummary = "Keyboard & Mouse"};
    // Underground 2 gets the split-screen and LAN pills while the same title without the 2 gets
    // neither, so the number belongs to the match. Controller Ready replaces Keyboard & Mouse
    // instead of joining it. The keyboard record has an empty graphics API and so gets no pill for
    // it.
    const PillCase cases[] = {
        {"Mario KART Arena",
         std::nullopt,
         {"Single-Player", "Split-Screen / Local", "LAN Multiplayer", "Keyboard & Mouse"}},
        {"Need for Speed UNDERGROUND 2",
         keyboard,
         {"Single-Player", "Split-Screen / Local", "LAN Multiplayer", "Keyboard & Mouse"}},
        {"Need for Speed Underground", keyboard, {"Single-Player", "Keyboard & Mouse"}},
        {"Harbor", controller, {"Single-Player", "Controller Ready", "DirectX 9"}},
        {"Tekken 3",
         controller,
         {"Single-Player", "Split-Screen / Local", "LAN Multiplayer", "Controller Ready", "DirectX 9"}},
        {"Harbor", std::nullopt, {"Single-Player", "Keyboard & Mouse"}},
    };
    for (const PillCase& c : cases) {
        EXPECT_EQ(labels(localPlayModePills(c.title, c.metadata)), c.expected) << c.title;
    }
}

TEST(LocalPlayModePills, CarryTheirSymbolsAndTints) {
    const LocalGameMetadata metadata{.graphicsAPI = "OpenGL", .controlsSummary = "Controller"};
    const std::vector<GamePill> pills = localPlayModePills("Split Second", metadata);
    const std::vector<GamePill> expected = {{"Single-Player", "person.fill", PillTint::secondary},
                                            {"Split-Screen / Local", "rectangle.split.2x1.fill", PillTint::cyan},
                                            {"LAN Multiplayer", "person.2.fill", PillTint::blue},
                                            {"Controller Ready", "gamecontroller.fill", PillTint::indigo},
                                            {"OpenGL", "sparkles.tv.fill", PillTint::purple}};
    EXPECT_EQ(pills, expected);
    // With a default record no graphics pill follows, so the controls pill is the last one and
    // back() finds it.
    EXPECT_EQ(localPlayModePills("Harbor", LocalGameMetadata{}).back(),
              (GamePill{"Keyboard & Mouse", "keyboard", PillTint::secondary}));
}

std::vector<std::string> titles(const std::vector<SheetActionButton>& actions) {
    std::vector<std::string> result;
    for (const SheetActionButton& action : actions) result.emplace_back(action.title);
    return result;
}

TEST(SheetActions, FollowTheKindAndTheKit) {
    struct Case {
        ImportedGameKind kind;
        bool hasMetadata;
        std::vector<std::string> expected;
    };
    // Among these kinds only the two Windows ones offer Sync to Steam. Installers say Run
    // Installer instead of Play, and Assets Folder comes last, only when there is a kit.
    const Case cases[] = {
        {ImportedGameKind::windowsGame, true, {"Play", "Sync to Steam", "Rebuild Art & Info", "Assets Folder"}},
        {ImportedGameKind::windowsInstaller, false, {"Run Installer", "Sync to Steam", "Rebuild Art & Info"}},
        {ImportedGameKind::macApp, false, {"Play", "Rebuild Art & Info"}},
        {ImportedGameKind::macInstaller, true, {"Run Installer", "Rebuild Art & Info", "Assets Folder"}},
        {ImportedGameKind::consoleGame, true, {"Play", "Rebuild Art & Info", "Assets Folder"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titles(sheetActions(c.kind, c.hasMetadata)), c.expected) << static_cast<int>(c.kind);
    }
    // The first button keeps the action play under the title Run Installer, so the action alone
    // does not tell an installer from a game.
    const std::vector<SheetActionButton> expected = {
        {SheetAction::play, "Run Installer", "play.fill"},
        {SheetAction::syncToSteam, "Sync to Steam", "arrow.triangle.2.circlepath.circle"},
        {SheetAction::rebuild, "Rebuild Art & Info", "sparkles"},
        {SheetAction::assetsFolder, "Assets Folder", "folder"}};
    EXPECT_EQ(sheetActions(ImportedGameKind::windowsInstaller, true), expected);
}

std::vector<std::string> rowLabels(const std::vector<gamefacts::FactRow>& rows) {
    std::vector<std::string> result;
    for (const gamefacts::FactRow& row : rows) result.push_back(row.label);
    return result;
}

importer::ImportedGame racer(std::string targetPath) {
    importer::ImportedGame game;
    game.title = "Road Racer";
    game.targetPath = std::move(targetPath);
    return game;
}

TEST(ExtractedInfoRows, ShowEveryFactFoundInOrder) {
    const LocalGameMetadata metadata{.productName = "Road Racer Deluxe",
                                     .developer = "Acme",
                                     .version = "1.2.0",
                                     .copyright = "(c) 2004 Acme",
                                     .releaseYear = 2004,
                                     .architecture = "Windows x86 (32-bit)",
                                     .graphicsAPI = "DirectX 9",
                                     .engineHint = "RenderWare",
                                     .genre = "Racing",
                                     .controlsSummary = "Keyboard & Controller",
                                     .diskSizeBytes = 1'500'000'000,
                                     .sourceFormatLabel = ".EXE Windows Game",
                                     .artSourceNote = "Executable icon",
                                     .steamShortcutAppID = 3'000'000'001u};
    // Size uses decimal units, so 1500000000 bytes read 1.5 GB where binary units would give about
    // 1.4. The shortcut id exceeds the signed 32-bit maximum and must still print unsigned. The
    // last row comes from the game's path, not from the record.
    const std::vector<gamefacts::FactRow> expected = {{"Product Name", "Road Racer Deluxe"},
                                                      {"Developer / Publisher", "Acme"},
                                                      {"Version", "1.2.0"},
                                                      {"Release / Build Year", "2004"},
                                                      {"Copyright", "(c) 2004 Acme"},
                                                      {"Format", ".EXE Windows Game"},
                                                      {"Architecture", "Windows x86 (32-bit)"},
                                                      {"Graphics API", "DirectX 9"},
                                                      {"Engine", "RenderWare"},
                                                      {"Genre", "Racing"},
                                                      {"Controls", "Keyboard & Controller"},
                                                      {"Size", "1.5 GB"},
                                                      {"Artwork Source", "Executable icon"},
                                                      {"Steam Shortcut ID", "3000000001"},
                                                      {"Executable", "racer.exe"}};
    EXPECT_EQ(extractedInfoRows(racer("/games/Racer/racer.exe"), metadata), expected);
}

TEST(ExtractedInfoRows, LeaveOutWhatWasNotFoundButKeepTheAlwaysRows) {
    const std::vector<gamefacts::FactRow> rows = extractedInfoRows(racer("/games/Racer/"), LocalGameMetadata{});
    // Eight of the fifteen rows drop out when nothing was found. The seven that stay keep their
    // relative order.
    EXPECT_EQ(rowLabels(rows), (std::vector<std::string>{"Product Name", "Format", "Architecture", "Graphics API",
                                                         "Genre", "Controls", "Executable"}));
    EXPECT_EQ(rows.front().value, "Road Racer") << "the title stands in for a missing product name";
    EXPECT_EQ(rows.back().value, "Racer") << "a folder's name, its trailing slash ignored";
}

TEST(VaultBackupText, CountsFilesAndWritesTheirSize) {
    // One file is singular, while 2 and 0 take the plural. Units step by thousands, so 1200000
    // bytes are 1.2 MB, and zero bytes read Zero KB.
    EXPECT_EQ(vaultBackupText(1, 512), "Vault backup active: 1 file (512 bytes)");
    EXPECT_EQ(vaultBackupText(2, 1'200'000), "Vault backup active: 2 files (1.2 MB)");
    EXPECT_EQ(vaultBackupText(0, 0), "Vault backup active: 0 files (Zero KB)");
}

TEST(LastPathComponent, NamesTheLastComponent) {
    // Trailing slashes do not count, so two of them still give Racer. The root has no component to
    // name and stays /, and an empty path stays empty.
    const std::pair<const char*, const char*> cases[] = {{"/games/Racer/racer.exe", "racer.exe"},
                                                         {"/games/Racer//", "Racer"},
                                                         {"/", "/"},
                                                         {"racer.exe", "racer.exe"},
                                                         {"", ""}};
    for (const auto& [path, expected] : cases) EXPECT_EQ(lastPathComponent(path), expected) << path;
}

}  // namespace
}  // namespace tolvane::app::kit
