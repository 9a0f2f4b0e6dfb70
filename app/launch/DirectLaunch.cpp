/*
 * Decides how a program is started without Steam and prepares what the start needs: the route,
 * Wine's arguments, the environment and the text shown after a failure. The route is chosen from
 * facts the caller has gathered, so externalRoute itself touches no file.
 */
#include "app/launch/DirectLaunch.h"

#include <QRegularExpression>
#include <QStringList>

#include <fstream>

#include "app/platform/process/Executable.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::launch {

namespace {

constexpr qsizetype kDesktopNameLength = 18;

// The extension without its dot, in lower case: "Setup.EXE" gives "exe", and a file without one
// gives an empty string.
std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    return text::asciiLowercased(extension);
}

}  // namespace

ExternalRoute externalRoute(const stores::ExternalStoreGame& game, const ExternalRouteFacts& facts) {
    // An existing executable settles the route within this block; the store's address and launcher
    // are considered just when there is none.
    if (game.executablePath && !game.executablePath->empty() && facts.executableExists) {
        const std::string extension = lowerExtension(*game.executablePath);
        if (extension == "app") return ExternalRoute::macPackage;
        if (facts.isNativeProgram) return ExternalRoute::nativeProgram;
        const bool windowsFile = extension == "exe" || extension == "bat" || extension == "cmd";
        // A bottle's name is enough for Wine whatever the extension. Without CrossOver even an
        // "exe" falls through to openFile.
        if ((windowsFile || game.bottleName) && facts.crossOverInstalled) return ExternalRoute::wine;
        return ExternalRoute::openFile;
    }
    if (game.launchURI && facts.launchURIParses) return ExternalRoute::uri;
    if (facts.launcherInstalled) return ExternalRoute::launcher;
    return ExternalRoute::none;
}

bool isNativeProgram(const std::filesystem::path& file) {
    if (!platform::isExecutableFile(file)) return false;
    if (lowerExtension(file) == "appimage") return true;
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    // A file shorter than four bytes fails the read and is not native.
    return in.read(magic, 4) && magic[0] == '\x7f' && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

QString virtualDesktopName(const QString& title) {
    QString name;
    for (const QChar c : title) {
        // "Half-Life 2" becomes "HalfLife2". Dropping punctuation also keeps commas out of the
        // /desktop argument, where one separates name and size.
        if (c.isLetterOrNumber()) name.append(c);
        if (name.size() == kDesktopNameLength) break;
    }
    return name.isEmpty() ? QStringLiteral("TolvaneClassic") : name;
}

std::vector<std::string> wineArguments(const std::string& executable, bool is32Bit, const QString& title) {
    if (!is32Bit) return {executable};
    return {"explorer", "/desktop=" + virtualDesktopName(title).toStdString() + ",1280x960", executable};
}

std::vector<std::string> importedGameWineArguments(const std::string& target, bool is32Bit, const QString& title) {
    const std::string extension = lowerExtension(target);
    if (extension == "msi") return {"msiexec", "/i", target};
    if (extension == "bat" || extension == "cmd") return {"cmd", "/c", target};
    if (extension == "lnk") return {"start", "/unix", target};
    return wineArguments(target, is32Bit, title);
}

QString lastErrorLines(const std::string& errorOutput, int count) {
    // A carriage return and line feed pair leaves an empty part between them, which the split
    // drops.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\x{000B}\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    QStringList lines = QString::fromUtf8(errorOutput.data(), static_cast<qsizetype>(errorOutput.size()))
                            .split(lineBreaks, Qt::SkipEmptyParts);
    // With ten lines and a count of six, the first four go.
    if (lines.size() > count) lines.remove(0, lines.size() - count);
    return lines.join(QLatin1Char('\n'));
}

QString macOSProgramRefusal(const QString& title) {
    return QStringLiteral("Could not open ") + title + QStringLiteral(": it is a macOS program and cannot run here.");
}

Environment classicDX9LaunchEnvironment(Environment launchEnvironment) {
    // Replaces earlier overrides whole; "b" makes Wine load its builtin d3d9.
    launchEnvironment["WINEDLLOVERRIDES"] = "d3d9=b";
    for (const char* metalSwitch : {"D3DM_ENABLE_METALFX", "D3DM_MTL4", "DXMT_METALFX_SPATIAL_SWAPCHAIN"}) {
        launchEnvironment.erase(metalSwitch);
    }
    return launchEnvironment;
}

Environment nativeProgramEnvironment(Environment ownEnvironment, const std::set<std::string>& setForItself) {
    // The map is taken by value, so the caller's own copy keeps its variables.
    std::erase_if(ownEnvironment, [&](const auto& variable) {
        return variable.first.starts_with("TOLVANE_") || setForItself.contains(variable.first);
    });
    return ownEnvironment;
}

}  // namespace tolvane::app::launch
