/*
 * Writes a game profile into a settings file under a lock on that file. The format decides the
 * path: other engines' files go straight to the multi-engine writer, while the XML format first
 * settles a full-screen size, then writes, then parses the result again. If that parse fails, the
 * backup named in the writer's report is put back and the call throws.
 */
#include "app/optimize/SettingsApply.h"

#include <QXmlStreamReader>

#include "app/optimize/SettingsFileLock.h"
#include "core/host/SystemFacts.h"
#include "core/patchers/MultiEngineSettingsPatcher.h"

namespace tolvane::app::optimize {

namespace fs = std::filesystem;
using patchers::PixelSize;

namespace {

// Used for a restore when the file's permission bits could not be read before the write.
constexpr unsigned kUnknownPermissions = 0644;

// The whole document parses as XML (well-formed, with a root element; no schema is checked).
bool parsesAsXml(const fs::path& file, patchers::FileSystem& files) {
    std::string text;
    try {
        text = files.readText(file);
    } catch (const std::exception&) {
        // An unreadable file counts as not parsing, so after a write it leads to the restore as
        // well.
        return false;
    }
    // The byte array borrows the string's memory without copying it, so the text must outlive the
    // reader.
    QXmlStreamReader reader(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
    bool sawRoot = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) sawRoot = true;
    }
    return !reader.hasError() && sawRoot;
}

}  // namespace

// Shifting by 30 bits divides by 2^30 and drops the remainder: 17,179,869,184 bytes give 16.
std::int32_t installedMemoryGiB() { return static_cast<std::int32_t>(host::physicalMemoryBytes() >> 30); }

std::optional<PixelSize> chosenFullScreenSize(const model::GameProfile& profile, const SettingsTarget& target,
                                              const ApplyOptions& options, std::optional<PixelSize> measured,
                                              bool retinaModeEnabled) {
    if (options.fullScreenSize) return options.fullScreenSize;
    if (options.fillScreen) return measured;
    // Clamping needs a measured screen and a nonzero application id; in every other case no size
    // is returned and the writer decides without one.
    if (target.appID != 0 && target.configFormat == patchers::ConfigFormat::rdr2XML && !retinaModeEnabled && measured) {
        return patchers::SettingsPatcher::clampedFullScreenDimensionsIfOversized(profile.resolution, *measured);
    }
    return std::nullopt;
}

patchers::FileWriteReport applyProfile(const model::GameProfile& profile, const SettingsTarget& target,
                                       const ApplyOptions& options, const ApplyFacts& facts) {
    // Held until the function returns or throws, so the restore below is still covered by it.
    const SettingsFileLock serialised(target.settingsURL);
    patchers::FileSystem& files = *facts.files;
    // With force set the running check is skipped altogether, and the writers are told that the
    // game is not running.
    const bool isRunning = !options.force && facts.isGameRunning(target);

    if (target.configFormat != patchers::ConfigFormat::rdr2XML) {
        patchers::ApplyReport report = patchers::MultiEngineSettingsPatcher::apply(
            target.configFormat, profile, target.settingsURL, target.name, facts.ramGiB, isRunning, files);
        return patchers::FileWriteReport{
            std::move(report.backupURL), std::move(report.changedKeys), {}, false, std::move(report.engineLabel)};
    }

    // Measured only where the size can matter, since asking for the screen may cost a window-server query.
    const bool sizeMatters = options.fullScreenSize || options.fillScreen || target.appID != 0;
    const std::optional<PixelSize> measured =
        sizeMatters && !options.fullScreenSize ? facts.screenSize(target) : std::nullopt;
    const bool retina =
        !options.fullScreenSize && !options.fillScreen && target.appID != 0 && facts.bottleRetinaModeEnabled();
    const std::optional<PixelSize> fullScreen = chosenFullScreenSize(profile, target, options, measured, retina);

    // Read before the write, while the file still has its former bits; a restore after the write
    // needs them.
    const unsigned permissions = files.permissions(target.settingsURL).value_or(kUnknownPermissions);
    patchers::FileWriteReport report = patchers::SettingsPatcher::apply(
        profile, target.settingsURL, target.name, fullScreen, isRunning, options.preserveUpscaler, files);
    if (!parsesAsXml(target.settingsURL, files)) {
        try {
            patchers::SettingsPatcher::restoreBackup(report.backupURL, target.settingsURL, target.name, permissions,
                                                     false, files);
        } catch (const std::exception&) {
            // The caller learns of the failed write all the same; the backup stays beside the file.
        }
        // Thrown whether or not the restore worked, so a caller never takes a file that failed the
        // parse for a success.
        throw patchers::PatchError::verificationFailed(patchers::PatchTarget::gameSettings);
    }
    return report;
}

}  // namespace tolvane::app::optimize
