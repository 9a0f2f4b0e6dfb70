/*
 * Collects what a game's files say about it into one KitFacts and decides which source wins where
 * several speak. gatherKitFacts parses autorun, executable and Mac application first, because the
 * display title and most later fields choose among those results. The display title then feeds the
 * catalogue's guess, which sets genre, controls and, through the genre text, the accent colour.
 * The remaining functions turn kind, extension or finished facts into labels, and kitSummary needs
 * the facts complete.
 */
#include "app/kit/KitFacts.h"

#include <QStringList>

#include <array>
#include <system_error>
#include <utility>

#include "app/crossover/Bottles.h"
#include "app/import/ArchiveImport.h"
#include "app/import/GameExtractRoots.h"
#include "app/paths/Paths.h"
#include "core/catalogue/Discovery.h"
#include "core/text/AsciiCase.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::kit {

namespace fs = std::filesystem;
using importer::ImportedGameKind;
using tolvane::kit::cleanText;

namespace {

// The fold runs from left to right, so the order of the arguments is the order of preference. Once
// a source has given a value, cleanText is not called on the later ones; the result is absent when
// none gives one.
template <typename... Sources>
std::optional<std::string> firstCleaned(const Sources&... sources) {
    std::optional<std::string> chosen;
    ((chosen = chosen ? chosen : cleanText(sources)), ...);
    return chosen;
}

// Lower-cased and without the dot: "Game.EXE" gives "exe", and a path with no extension gives an
// empty string.
std::string extensionOf(const fs::path& path) {
    std::string extension = text::asciiLowercased(path.extension().string());
    if (!extension.empty()) extension.erase(0, 1);
    return extension;
}

// Reads executable, autorun and macApp, so those must be filled in first. A title of spaces alone
// counts as missing and the next candidate is tried; if all are blank, the game's title is
// returned as it stands.
QString displayTitleOf(const importer::ImportedGame& game, const KitFacts& facts) {
    const std::optional<std::string> candidates[] = {
        game.title,
        facts.executable ? facts.executable->productName : std::nullopt,
        facts.autorun ? facts.autorun->label : std::nullopt,
        facts.macApp ? facts.macApp->displayName : std::nullopt,
    };
    for (const auto& candidate : candidates) {
        if (!candidate) continue;
        const QString trimmed = QString::fromStdString(*candidate).trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return QString::fromStdString(game.title);
}

// Used when no executable header was read. Both Windows kinds leave the switch and are told apart
// by the source extension, where "msi" in any case means an installer package.
std::string architectureByKind(const importer::ImportedGame& game) {
    switch (game.kind) {
    case ImportedGameKind::macApp: return text::platformWording("macOS Native");
    case ImportedGameKind::macInstaller: return "macOS Package";
    case ImportedGameKind::consoleGame: return game.consoleSystemName.value_or("Console");
    case ImportedGameKind::windowsGame:
    case ImportedGameKind::windowsInstaller: break;
    }
    return text::asciiLowercased(game.sourceExtension) == "msi" ? "Windows Installer" : "Windows PC";
}

#ifdef __APPLE__
constexpr const char* kNativeGraphics = "Native Metal";
#else
// A native program here draws through what the system gives it (OpenGL or Vulkan); Metal is the Mac's.
constexpr const char* kNativeGraphics = "Native Linux";
#endif

}  // namespace

tolvane::kit::EngineFingerprint fingerprintByKind(ImportedGameKind kind, const fs::path& target,
                                                  const std::optional<fs::path>& gameFolder) {
    switch (kind) {
    case ImportedGameKind::macApp: return {kNativeGraphics, text::platformWording("macOS Native")};
    case ImportedGameKind::macInstaller: return {"macOS Installer", std::nullopt};
    case ImportedGameKind::consoleGame: return {text::platformWording("Metal / OpenGL 4.1"), "Zentaris Core"};
    case ImportedGameKind::windowsGame:
    case ImportedGameKind::windowsInstaller: break;
    }
    return tolvane::kit::fingerprintWindowsGame(target, gameFolder);
}

std::string readableFormatLabel(std::string_view extension, ImportedGameKind kind) {
    if (auto label = tolvane::kit::formatLabelForExtension(extension)) return *label;
    switch (kind) {
    case ImportedGameKind::windowsGame: return "Windows";
    case ImportedGameKind::windowsInstaller: return "Installer";
    case ImportedGameKind::macApp: return text::platformWording("macOS Native");
    case ImportedGameKind::macInstaller: return "macOS Package";
    // A console file whose extension has no label in the table gets the fallback after the switch.
    case ImportedGameKind::consoleGame: break;
    }
    return "Zovavov";
}

Accent accentForGenre(std::string_view genre) {
    static constexpr std::array<std::pair<std::string_view, Accent>, 5> kAccents{{
        {"RPG", {0.64, 0.44, 0.96}},
        {"Shooters", {0.94, 0.32, 0.30}},
        {"Strategy", {0.92, 0.68, 0.22}},
        {"Racing", {0.20, 0.83, 0.60}},
        {"Sandbox & Indie", {0.22, 0.74, 0.96}},
    }};
    // The match is exact, including case, so the names in the table must be spelled as
    // catalogue::textForm writes them. Any other genre gets the default below.
    for (const auto& [name, accent] : kAccents) {
        if (name == genre) return accent;
    }
    return {0.24, 0.56, 0.98};
}

std::string kitSummary(const KitFacts& facts) {
    QStringList tags{QString::fromStdString(facts.sourceFormatLabel), QString::fromStdString(facts.architecture),
                     QString::fromStdString(facts.graphicsAPI)};
    // Absent facts add no tag, so no empty separators appear: with only a year of 2004 known
    // beyond the first three, the line ends in "(2004)" straight after the graphics interface.
    if (facts.engineHint) tags << QString::fromStdString(*facts.engineHint);
    if (facts.developer) tags << QStringLiteral("by ") + QString::fromStdString(*facts.developer);
    if (facts.releaseYear) tags << QStringLiteral("(%1)").arg(*facts.releaseYear);
    QString summary = tags.join(QStringLiteral(" \u00B7 "));
    if (facts.fileDescription) {
        const QString description = QString::fromStdString(*facts.fileDescription);
        // A description that differs from the title only in case would repeat it, so it is left
        // out.
        if (description.compare(facts.displayTitle, Qt::CaseInsensitive) != 0) {
            summary = description + QStringLiteral(" \u2014 ") + summary;
        }
    }
    return summary.toStdString();
}

std::optional<fs::path> unpackedGameFolder(const importer::ImportedGame& game) {
    return importer::unpackedGameFolder(game.targetPath, importer::gameExtractRoots());
}

KitFacts gatherKitFacts(const importer::ImportedGame& game, const std::optional<fs::path>& gameFolder,
                        const std::optional<fs::path>& mountFolder) {
    const fs::path target(game.targetPath);
    const std::string extension = extensionOf(target);
    KitFacts facts;
    std::vector<fs::path> autorunFolders;
    // The mount folder goes ahead of the game folder in the list handed to the autorun parser, and
    // either may be missing.
    if (mountFolder) autorunFolders.push_back(*mountFolder);
    if (gameFolder) autorunFolders.push_back(*gameFolder);
    facts.autorun = tolvane::kit::parseAutorun(autorunFolders);
    // Other extensions leave the executable facts absent, and every later use of them checks for
    // that.
    if (extension == "exe" || extension == "dll") facts.executable = tolvane::kit::parsePEBinaryInfo(target);
    if (extension == "app") facts.macApp = tolvane::kit::parseMacAppInfo(target);
    const tolvane::kit::EngineFingerprint fingerprint = fingerprintByKind(game.kind, target, gameFolder);
    facts.graphicsAPI = fingerprint.graphicsAPI;
    facts.engineHint = fingerprint.engineHint;
    facts.diskSizeBytes = tolvane::kit::computeGameSize(
        target, gameFolder,
        game.sourceImagePath ? std::optional<fs::path>(*game.sourceImagePath) : std::optional<fs::path>());
    // Must come after the three parses above, which supply its fallbacks, and before the catalogue
    // guess, which works from this title.
    facts.displayTitle = displayTitleOf(game, facts);
    const catalogue::DiscoveryMetadata guess = catalogue::inferDiscoveryMetadata(facts.displayTitle.toStdString());

    const auto& exe = facts.executable;
    const auto& mac = facts.macApp;
    // Stands in for a source that was not read in the choices below.
    const std::optional<std::string> none;
    // Only the game's own part of the path may name its publisher: the extract root is named like GOG's own.
    const std::optional<fs::path> unpacked = unpackedGameFolder(game);
    std::error_code error;
    // The comparison with the parent folder is purely textual, so the target is made canonical
    // first. With the game unpacked in /data/roots/Foo, the target /data/roots/Foo/bin/a.exe
    // becomes "/Foo/bin/a.exe": the game's own folder stays in, and what lies above it drops out.
    // A game linked in place keeps its full path.
    const std::string ownPath = unpacked ? "/" + fs::weakly_canonical(game.targetPath, error)
                                                     .lexically_relative(unpacked->parent_path())
                                                     .generic_string()
                                         : game.targetPath;
    // The path is only a guess, so it comes last, after the company in the executable and the Mac
    // application's hint.
    facts.developer = firstCleaned(exe ? exe->companyName : none, mac ? mac->developerHint : none,
                                   tolvane::kit::inferDeveloperFromPath(ownPath));
    facts.version =
        firstCleaned(exe ? exe->productVersion : none, exe ? exe->fileVersion : none, mac ? mac->version : none);
    facts.copyright = firstCleaned(exe ? exe->legalCopyright : none, mac ? mac->copyright : none);
    if (const std::optional<int> year = tolvane::kit::extractYear(facts.copyright)) {
        facts.releaseYear = *year;
    } else if (exe && exe->buildYear) {
        facts.releaseYear = *exe->buildYear;
    }
    // Unlike the display title, this does not fall back on the game's own title. It stays absent
    // when no file names the product, and the import then keeps the title it had.
    facts.productName = firstCleaned(exe ? exe->productName : none, facts.autorun ? facts.autorun->label : none,
                                     mac ? mac->displayName : none);
    facts.fileDescription = cleanText(exe ? exe->fileDescription : none);
    // What the executable's header says wins over the label by kind, for installers too.
    facts.architecture = exe ? exe->architecture : architectureByKind(game);
    facts.sourceFormatLabel = readableFormatLabel(game.sourceExtension, game.kind);
    facts.controlsSummary = guess.supportsController ? "Controller & Keyboard/Mouse" : "Keyboard & Mouse";
    facts.genre = std::string(catalogue::textForm(guess.genre));
    // Looked up by the genre text just stored, so the two must be set in this order.
    facts.accent = accentForGenre(facts.genre);
    return facts;
}

}  // namespace tolvane::app::kit
