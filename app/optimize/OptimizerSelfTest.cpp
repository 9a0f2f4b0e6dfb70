/*
 * Checks the settings writer, the bottle configuration patcher, the frame log parser and the
 * backup restore against throwaway files, and turns the outcome into PASS and FAIL lines plus an
 * exit code. One run creates a sandbox folder, puts a settings file in it and sends that same file
 * through the steps in turn, so a later step starts from what the earlier ones left. A failed
 * check adds a line and raises a shared counter without stopping the run. The emulation checks
 * supplied by the caller come last, after the sandbox is deleted.
 */
#include "app/optimize/OptimizerSelfTest.h"

#include <set>
#include <system_error>

#include "app/optimize/SettingsApply.h"
#include "core/model/Uuid.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "core/patchers/SettingsPatcher.h"
#include "core/telemetry/RunMeasurement.h"
#include "core/text/DecimalNumber.h"
#include "core/text/FixedNotation.h"

namespace tolvane::app::optimize {

namespace fs = std::filesystem;

// Used when no real settings file is found. Its start values differ from the ones the checks look
// for, such as windowed 0 against 2, screenWidth 1920 against 2560 and resolutionIndex 4 against
// 0, so a write that changes nothing fails. Keep them different when editing.
const std::string_view kSelfTestSampleSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<rage__fwuiSystemSettingsCollection>\n"
    "  <video>\n"
    "    <screenWidth value=\"1920\" />\n"
    "    <screenHeight value=\"1080\" />\n"
    "    <screenWidthWindowed value=\"1920\" />\n"
    "    <screenHeightWindowed value=\"1080\" />\n"
    "    <windowed value=\"0\" />\n"
    "    <vSync value=\"1\" />\n"
    "    <resolutionIndex value=\"4\" />\n"
    "    <resolutionIndexWindowed value=\"4\" />\n"
    "    <fsr2Index value=\"0\" />\n"
    "  </video>\n"
    "  <graphics>\n"
    "    <textureQuality>kSettingLevel_Ultra</textureQuality>\n"
    "    <shadowQuality>kSettingLevel_High</shadowQuality>\n"
    "    <farShadowQuality>kSettingLevel_High</farShadowQuality>\n"
    "    <treeQuality>kSettingLevel_High</treeQuality>\n"
    "    <decalQuality>kSettingLevel_High</decalQuality>\n"
    "    <waterQuality>kSettingLevel_High</waterQuality>\n"
    "    <lightingQuality>kSettingLevel_High</lightingQuality>\n"
    "    <particleQuality>kSettingLevel_High</particleQuality>\n"
    "    <terrainShadowQuality>kSettingLevel_High</terrainShadowQuality>\n"
    "    <grassLod value=\"2.000000\" />\n"
    "  </graphics>\n"
    "</rage__fwuiSystemSettingsCollection>";

namespace {

// Well-formed XML whose only key is windowed, so the write is expected to be refused for what is
// absent and not for a syntax error.
constexpr std::string_view kBrokenSettings = "<Settings><windowed value=\"0\" /></Settings>";
constexpr unsigned kWritable = 0644;
// The owner's write bit alone: 0644 & 0200 gives 0200, while a read-only 0444 gives 0.
constexpr unsigned kOwnerWrite = 0200;

// Only the tier varies between calls. The resolution and upscaler texts are tied to the checks in
// qualityTier(), which expect width 2560 and fsr2Index 1, so change both together.
model::GameProfile testProfile(std::string tier) {
    return model::GameProfile{8, 8192, 120, "2560x1440", "FSR 2 Quality", std::move(tier), {}};
}

// Ten HUD lines of sixty 16.67 ms frames each.
std::string sampleLaunchLog() {
    std::string log;
    for (int i = 0; i < 10; ++i) {
        // A single digit completes the two-digit seconds field, which holds only while there are
        // at most ten lines. The lines lie one second apart, matching their content: 60 frames of
        // 16.67 ms make 1000.2 ms.
        const std::string digit = text::formatInteger(i);
        log += "2026-11-25 22:00:0" + digit + " RDR2.exe[1:1] metal-HUD: " + digit + ",100.0,200.0,";
        // The prefix already ends in a comma, so the first pair goes without one; a second comma
        // there would add an empty field.
        for (int frame = 0; frame < 60; ++frame) log += frame == 0 ? "16.67,0.30" : ",16.67,0.30";
        log += '\n';
    }
    return log;
}

// Holds the state of one run. The caller's facts and file system are borrowed, so both must
// outlive it and the files pointer must not be null. run() moves the collected lines out, so an
// object serves for one run.
class SelfTestRun {
public:
    explicit SelfTestRun(const SelfTestFacts& facts) : facts_(facts), files_(*facts.files) {}

    SelfTestResult run() {
        std::error_code ignored;
        // The random part of the name keeps runs that share the temporary folder apart, and
        // guarantees that prepare() finds no settings file left by an earlier one.
        sandbox_ = facts_.temporaryFolder / ("tolvane-selftest-" + model::Uuid::random().text());
        fs::create_directories(sandbox_, ignored);
        const fs::path settings = sandbox_ / "system.xml";
        if (!prepare(settings)) {
            fs::remove_all(sandbox_, ignored);
            return SelfTestResult{false, {"SELFTEST FAIL: could not prepare system.xml"}};
        }
        // copy_file carries the source's permissions over, so a read-only settings file would give
        // a read-only copy.
        trySetPermissions(settings);
        const SettingsTarget copy{0, "Self-test copy", settings, patchers::ConfigFormat::rdr2XML, true};
        // The broken settings get a path and name of their own, so that step leaves the good copy
        // alone for restore().
        const SettingsTarget broken{0, "Broken copy", sandbox_ / "broken-system.xml", patchers::ConfigFormat::rdr2XML,
                                    true};
        for (const char* tier : {"High", "Medium", "Low"}) qualityTier(copy, tier);
        fullScreen(copy);
        bottleConfiguration();
        missingKeys(broken);
        measurement();
        // Has to follow the tier and full screen steps, because the backup it looks for comes from
        // their writes to the same target.
        restore(copy);
        fs::remove_all(sandbox_, ignored);
        emulation();
        lines_.push_back(failures_ == 0 ? std::string("SELFTEST RESULT: PASS")
                                        : "SELFTEST RESULT: FAIL (" + text::formatInteger(failures_) + ")");
        return SelfTestResult{failures_ == 0, std::move(lines_)};
    }

private:
    void check(bool passed, const std::string& label) {
        lines_.push_back((passed ? "SELFTEST PASS: " : "SELFTEST FAIL: ") + label);
        if (!passed) ++failures_;
    }

    void emulation() {
        SelfTestResult checks = facts_.emulationChecks();
        lines_.insert(lines_.end(), std::make_move_iterator(checks.lines.begin()),
                      std::make_move_iterator(checks.lines.end()));
        // Counts as one failure however many of the emulation lines failed, so the number in the
        // result line can be lower than the number of FAIL lines.
        if (!checks.passed) ++failures_;
    }

    void fail(const std::string& text) {
        lines_.push_back("SELFTEST FAIL: " + text);
        ++failures_;
    }

    bool prepare(const fs::path& settings) {
        std::error_code error;
        if (!facts_.realSettingsFile.empty() && fs::exists(facts_.realSettingsFile, error)) {
            // A copy error is not reported here. The sandbox is new, so after a failed copy the
            // file is normally absent and the existence test below returns false; the sample is
            // not tried instead.
            fs::copy_file(facts_.realSettingsFile, settings, fs::copy_options::overwrite_existing, error);
        } else {
            writeIgnoringFailure(settings, kSelfTestSampleSettings);
        }
        return fs::exists(settings, error);
    }

    void writeIgnoringFailure(const fs::path& file, std::string_view text) {
        // A failed write is left to show up in the step that needs the file: prepare() tests that
        // it exists, and the other steps read it back or parse it.
        try {
            files_.writeAtomically(file, text, kWritable);
        } catch (const std::exception&) {}
    }

    void trySetPermissions(const fs::path& file) {
        try {
            files_.setPermissions(file, kWritable);
        } catch (const std::exception&) {}
    }

    // The XML write as the optimizer makes it, but forced and never filling the screen.
    patchers::FileWriteReport write(const SettingsTarget& target, std::string tier,
                                    std::optional<patchers::PixelSize> fullScreen) {
        ApplyFacts facts;
        // No screen size and no retina mode are reported, so the values written don't depend on
        // the display of the machine running the test. The running-game check and the memory size
        // are still the real ones.
        facts.screenSize = [](const SettingsTarget&) { return std::optional<patchers::PixelSize>(); };
        facts.bottleRetinaModeEnabled = [] { return false; };
        facts.isGameRunning = facts_.isGameRunning;
        facts.ramGiB = installedMemoryGiB();
        facts.files = &files_;
        return applyProfile(testProfile(std::move(tier)), target, ApplyOptions{false, true, fullScreen, false}, facts);
    }

    void qualityTier(const SettingsTarget& target, const std::string& tier) {
        patchers::FileWriteReport report;
        std::string text;
        try {
            files_.setPermissions(target.settingsURL, kWritable);
            report = write(target, tier, std::nullopt);
            text = files_.readText(target.settingsURL);
        } catch (const std::exception& error) {
            // Returns after one failure line, since the checks below would only add more failures
            // by searching an empty text.
            fail(tier + ": apply threw " + error.what());
            return;
        }
        std::error_code ignored;
        const std::optional<unsigned> mode = files_.permissions(target.settingsURL);
        check(text.find("<windowed value=\"2\"") != std::string::npos, tier + ": borderless window written");
        check(text.find("<screenWidth value=\"2560\"") != std::string::npos, tier + ": 1440p width written");
        check(text.find("<fsr2Index value=\"1\"") != std::string::npos, tier + ": FSR Quality written");
        // Passes when the key is not listed as missing, meaning the writer found shadowQuality in
        // the file.
        check(std::find(report.missingKeys.begin(), report.missingKeys.end(), "shadowQuality") ==
                  report.missingKeys.end(),
              tier + ": shadowQuality present");
        check(fs::exists(report.backupURL, ignored), tier + ": backup created");
        // Unreadable permissions count as a failure too, because the optional must hold a value
        // before its bits are tested.
        check(mode && (*mode & kOwnerWrite) != 0, tier + ": settings left writable for the game");
    }

    void fullScreen(const SettingsTarget& target) {
        patchers::FileWriteReport report;
        std::string text;
        try {
            files_.setPermissions(target.settingsURL, kWritable);
            report = write(target, "High", patchers::PixelSize{1728, 1117});
            text = files_.readText(target.settingsURL);
        } catch (const std::exception& error) {
            fail(std::string("full screen threw ") + error.what());
            return;
        }
        // The profile asks for FSR 2 Quality, which the tier steps expect as index 1, so index 2
        // shows that the full screen size overrode the profile's choice.
        check(text.find("<fsr2Index value=\"2\"") != std::string::npos, "full screen: FSR Balanced wins over profile");
        check(text.find("<resolutionIndex value=\"0\"") != std::string::npos, "full screen: custom mode index 0");
        // The set drops repeats, so the sizes match only without duplicates: windowed listed twice
        // would give 1 against 2.
        const std::set<std::string> distinct(report.changedKeys.begin(), report.changedKeys.end());
        check(distinct.size() == report.changedKeys.size(), "full screen: no duplicate changed keys");
    }

    void bottleConfiguration() {
        // Works on text alone, without a sandbox file. The input holds "0", so reading "1" back
        // proves that the patch replaced it, and the search for a literal \(key) catches a
        // placeholder written in place of a key name.
        const std::string patched = patchers::BottleConfigPatcher::patch(
            "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"0\"\n", true, true, true);
        check(patched.find("\\(key)") == std::string::npos &&
                  patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", patched) == "1",
              "cxbottle patcher: real key interpolation and HUD enable");
    }

    void missingKeys(const SettingsTarget& target) {
        writeIgnoringFailure(target.settingsURL, kBrokenSettings);
        try {
            write(target, "High", std::nullopt);
        } catch (const std::exception&) {
            // Stays empty when the file can't be read, and an empty optional never equals the
            // text, so an unreadable file fails the check as a changed one does.
            std::optional<std::string> text;
            try {
                text = files_.readText(target.settingsURL);
            } catch (const std::exception&) {}
            check(text == kBrokenSettings, "missing keys: original file untouched on disk");
            return;
        }
        // Reached only when the write went through, as the catch block returns.
        fail("missing keys: expected throw");
    }

    void measurement() {
        const fs::path log = sandbox_ / "last-launch.log";
        writeIgnoringFailure(log, sampleLaunchLog());
        const std::optional<telemetry::RunMeasurement> measured = telemetry::measureHUDLogFile(log);
        if (!measured) {
            fail("measurement: parser returned nothing for a valid log");
            return;
        }
        // The sample's 16.67 ms frames give 1000 / 16.67 = 59.99 FPS, well inside the 56 to 64
        // allowed. The 1% low of such an even log is about the same, just under its upper limit of
        // 60.
        check(std::abs(measured->averageFPS - 60.0) < 4.0,
              "measurement: average near 60 FPS (" + text::fixedNotation(measured->averageFPS, 1) + ")");
        // The sample holds 10 x 60 = 600 frames, so the parser may leave some out and still pass.
        check(measured->frames >= 401, "measurement: frames counted (" + text::formatInteger(measured->frames) + ")");
        check(measured->low1FPS > 30.0 && measured->low1FPS <= 60.0,
              "measurement: 1% low plausible (" + text::fixedNotation(measured->low1FPS, 1) + ")");
    }

    void restore(const SettingsTarget& target) {
        fs::path restored;
        try {
            restored = patchers::SettingsPatcher::restoreLatestBackup(target.settingsURL, target.name,
                                                                      facts_.isGameRunning(target), files_);
        } catch (const std::exception&) {
            fail("restore: no backup found");
            return;
        }
        bool readable = true;
        try {
            // Only the absence of an exception counts; the text is thrown away and not compared
            // with the backup.
            files_.readText(target.settingsURL);
        } catch (const std::exception&) {
            readable = false;
        }
        check(readable, "restore: file readable after restore (" + restored.filename().string() + ")");
    }

    const SelfTestFacts& facts_;
    patchers::FileSystem& files_;
    fs::path sandbox_;
    std::vector<std::string> lines_;
    std::int64_t failures_ = 0;
};

}  // namespace

// Turns an exception that escapes a step into a failed result, so callers always get lines to
// show. The lines gathered before it are lost with the run object, hence the fixed count of 1.
SelfTestResult selfTestLines(const SelfTestFacts& facts) {
    try {
        return SelfTestRun(facts).run();
    } catch (const std::exception& error) {
        return SelfTestResult{false, {std::string("SELFTEST FAIL: ") + error.what(), "SELFTEST RESULT: FAIL (1)"}};
    }
}

// Returns 0 on a pass and 1 otherwise, fit for a process exit code. The stream is flushed but
// stays open, as it belongs to the caller.
int printSelfTest(const SelfTestFacts& facts, std::FILE* out) {
    const SelfTestResult result = selfTestLines(facts);
    for (const std::string& line : result.lines) {
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
    }
    std::fflush(out);
    return result.passed ? 0 : 1;
}

}  // namespace tolvane::app::optimize
