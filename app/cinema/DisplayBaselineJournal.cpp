/*
 * Saves one screen mode as a small JSON document and switches the screen back to it from there.
 * recordBaseline and readBaseline must agree on the five keys. The document holds size and rate
 * but no mode id, so baselineMode looks for the matching mode among those the screen offers now.
 * restoreJournalledBaseline ties these together and deletes the file last, so that the journal
 * outlives a switch that was refused.
 */
#include "app/cinema/DisplayBaselineJournal.h"

#include <cmath>
#include <system_error>

#include "app/files/StateFiles.h"
#include "app/paths/Paths.h"
#include "core/json/JsonValue.h"

namespace tolvane::app::cinema {

std::filesystem::path displayBaselineFile() { return Paths::support() / "cinema-display.json"; }

void recordBaseline(const std::filesystem::path& file, const DisplayBaseline& baseline) {
    json::JsonValue document = json::JsonValue::object();
    document.add("display", baseline.display);
    document.add("screen", baseline.screenName);
    document.add("width", static_cast<double>(baseline.width));
    document.add("height", static_cast<double>(baseline.height));
    document.add("refreshRateHz", baseline.refreshRateHz);
    std::string bytes;
    document.write_to(bytes);
    statefiles::writeFile(file, bytes);
}

std::optional<DisplayBaseline> readBaseline(const std::filesystem::path& file) {
    const std::optional<json::JsonValue> document = statefiles::readDocument(file);
    if (!document) return std::nullopt;
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const json::JsonValue* value = document->get(key);
        if (value == nullptr || !value->as_str()) return std::nullopt;
        return std::string(*value->as_str());
    };
    const auto number = [&](const char* key) -> std::optional<double> {
        const json::JsonValue* value = document->get(key);
        return value == nullptr ? std::nullopt : value->as_number();
    };
    const auto display = text("display");
    const auto screen = text("screen");
    const auto width = number("width");
    const auto height = number("height");
    const auto refresh = number("refreshRateHz");
    // Everything but the refresh rate is required. A missing rate becomes 0, and baselineMode then
    // takes the lowest rate of that size, since it lies nearest to 0.
    if (!display || !screen || !width || !height || *width < 1 || *height < 1) return std::nullopt;
    return DisplayBaseline{*display, *screen, static_cast<int>(*width), static_cast<int>(*height), refresh.value_or(0)};
}

void clearBaseline(const std::filesystem::path& file) {
    // The error_code overload reports a failure instead of throwing, and a file that is already
    // gone is no error.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

std::optional<platform::DisplayModeRecord> baselineMode(platform::WindowService& windows,
                                                        const DisplayBaseline& baseline) {
    std::optional<platform::DisplayModeRecord> best;
    for (const platform::DisplayModeRecord& mode : windows.displayModes(baseline.screenName)) {
        if (mode.width != baseline.width || mode.height != baseline.height) continue;
        // With a baseline of 59.94 Hz, a 60 Hz mode at distance 0.06 beats a 50 Hz one at 9.94; at
        // equal distance the earlier mode stays.
        if (!best || std::fabs(mode.refreshRateHz - baseline.refreshRateHz) <
                         std::fabs(best->refreshRateHz - baseline.refreshRateHz)) {
            best = mode;
        }
    }
    return best;
}

void restoreJournalledBaseline(platform::WindowService& windows, const std::filesystem::path& file,
                               const std::string& display) {
    const std::optional<DisplayBaseline> baseline = readBaseline(file);
    if (!baseline) {
        // A journal without usable values would be of no more use at the next start.
        clearBaseline(file);
        return;
    }
    // Another display's journal (a second X session of the same user) is left for that session.
    if (baseline->display != display) return;
    const std::optional<platform::DisplayModeRecord> wanted = baselineMode(windows, *baseline);
    const std::optional<platform::DisplayModeRecord> current = windows.currentDisplayMode(baseline->screenName);
    // Rates within 1 Hz count as the same mode, so 59.94 against 60 causes no switch. When either
    // mode is absent, nothing is switched and the journal goes.
    if (wanted && current &&
        (current->width != wanted->width || current->height != wanted->height ||
         std::fabs(current->refreshRateHz - wanted->refreshRateHz) > 1)) {
        // A refusal leaves the journal, so the next start tries again.
        if (!windows.switchDisplayMode(baseline->screenName, wanted->id)) return;
    }
    clearBaseline(file);
}

}  // namespace tolvane::app::cinema
