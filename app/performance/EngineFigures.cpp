/*
 * Turns engine, bottle, launcher and virtual machine facts into small structs of display texts and
 * a tint. Nothing is kept between calls, so the functions can be called in any order and a caller
 * simply asks again when a fact changes. Where several conditions compete, the deciding one is
 * tested first and returns at once. Optional arguments stand for facts that are not there yet, and
 * they lead to an empty list or a placeholder tile instead of a made-up number.
 */
#include "app/performance/EngineFigures.h"

#include "app/text/LocaleTexts.h"
#include "core/model/HostSnapshot.h"
#include "core/text/FixedNotation.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::performance {

namespace {

// Brings the wording rule, which works on standard strings, to the QString fields. Texts built
// with QStringLiteral bypass it and appear as written.
QString worded(std::string_view text) { return QString::fromStdString(tolvane::text::platformWording(text)); }

// Negative input is raised to 0 before the cast, because -1 cast straight to an unsigned 64-bit
// value would show as 18446744073709551615.
QString count(std::int64_t value) { return groupedCount(static_cast<std::uint64_t>(value < 0 ? 0 : value)); }

// Placeholder shared by the two guest tiles, so both read the same until a profile exists.
FactTile notBenchmarked(const QString& title) {
    return {title, QStringLiteral("Not benchmarked"), QStringLiteral("Run Benchmark Lab to compute"), Tint::secondary};
}

// One flag picks both the value and the tint, so the two cannot disagree.
ReadoutChip chip(const QString& key, bool on, const char* onText, const char* offText, Tint onTint, Tint offTint) {
    return {key, QString::fromLatin1(on ? onText : offText), on ? onTint : offTint};
}

#ifdef __APPLE__
constexpr const char* kMetal4Switch = "Metal 4";
#else
// Metal 4 exists in CrossOver for macOS only: the readout names the bottle's switch as its file holds it.
constexpr const char* kMetal4Switch = "D3DM_MTL4";
#endif

}  // namespace

StatusPill enginePill(const QString& activeEngineLabel, bool steamInBottle, bool whiskyTool) {
    return {activeEngineLabel, QStringLiteral("cpu"), steamInBottle || whiskyTool ? Tint::green : Tint::orange};
}

StatusPill crossOverPill(bool steamInBottle, bool crossOverInstalled) {
    // Steam in the bottle is tested first, so it gives the ready pill even when crossOverInstalled
    // is false.
    if (steamInBottle) return {QStringLiteral("Ready"), QStringLiteral("checkmark.circle.fill"), Tint::green};
    if (crossOverInstalled) {
        return {QStringLiteral("Steam Bottle Needed"), QStringLiteral("exclamationmark.triangle.fill"), Tint::orange};
    }
    return {QStringLiteral("Not Installed"), QStringLiteral("xmark.circle"), Tint::secondary};
}

StatusPill whiskyPill(bool toolPresent) {
    if (toolPresent) return {worded("Whisky Installed"), QStringLiteral("checkmark.circle.fill"), Tint::green};
    return {worded("Whisky Not Found"), QStringLiteral("minus.circle"), Tint::secondary};
}

StatusPill toolkitPill(bool imported) {
    if (imported) return {worded("D3DMetal Imported"), QStringLiteral("sparkles"), Tint::green};
    return {worded("D3DMetal Not Imported"), QStringLiteral("tray.and.arrow.down"), Tint::orange};
}

StatusPill steamOSPill(bool launcherInstalled) {
    if (launcherInstalled) return {QStringLiteral("Installed"), QStringLiteral("checkmark.circle.fill"), Tint::green};
    return {QStringLiteral("Not Installed"), QStringLiteral("circle.dashed"), Tint::secondary};
}

StatusPill launchersPill(int installed, int total) {
    const QString label = count(installed) + QLatin1Char('/') + count(total) + QStringLiteral(" Installed");
    // With 0 of 12 the label is "0/12 Installed" in the secondary tint. A negative number takes
    // the same branch and also shows as 0, through count().
    if (installed < 1) return {label, QStringLiteral("arrow.down.circle"), Tint::secondary};
    return {label, QStringLiteral("checkmark.circle.fill"), Tint::green};
}

QStringList bottleOptions(const QStringList& found, const QString& active) {
    // An empty list is returned as it is, so the active name alone does not make an option. The
    // match is case-sensitive: found {A, B} with active C gives {C, A, B}, with active B it stays
    // {A, B}.
    if (found.isEmpty() || found.contains(active)) return found;
    return QStringList{active} + found;
}

std::vector<ReadoutChip> readoutChips(const std::optional<patchers::HUDState>& hud,
                                      const std::optional<patchers::GraphicsState>& graphics) {
    // The HUD state gates the whole readout: a graphics state without it still yields no chips.
    if (!hud) return {};
    std::vector<ReadoutChip> chips = {
        chip(worded("MTL_HUD_ENABLED"), hud->overlayEnabled, "1", "0", Tint::accent, Tint::secondary),
        chip(worded("MTL_HUD_LOG_ENABLED"), hud->loggingEnabled, "1", "0", Tint::green, Tint::orange),
        chip(QStringLiteral("Layout"), hud->compact, "Compact", "Full", Tint::secondary, Tint::secondary),
    };
    if (graphics) {
        chips.push_back(
            chip(QStringLiteral("MetalFX"), graphics->metalFXEnabled, "ON", "OFF", Tint::purple, Tint::secondary));
        chips.push_back(chip(QString::fromLatin1(kMetal4Switch), graphics->metal4Enabled, "ON", "OFF", Tint::blue,
                             Tint::secondary));
        chips.push_back(chip(QStringLiteral("MSync"), graphics->msyncEnabled, "ON", "OFF", Tint::green, Tint::orange));
    }
    return chips;
}

FactTile hypervisorTile(bool available) {
    if (available) {
        return {worded("Apple Hypervisor"), QStringLiteral("Supported"), worded("kern.hv_support = 1"), Tint::green};
    }
    return {worded("Apple Hypervisor"), QStringLiteral("Unavailable"), QStringLiteral("Virtualization unsupported"),
            Tint::red};
}

FactTile freeDiskTile(std::optional<double> freeGB) {
    constexpr double minimum = model::HostSnapshot::vmMinimumFreeGB;
    // Built before the early return, so the unknown tile states the minimum too.
    const QString detail = QStringLiteral("Minimum ") + QString::fromStdString(text::fixedNotation(minimum, 0)) +
                           QStringLiteral(" GB for sparse VM image");
    const QString title = QStringLiteral("Free Disk Space");
    if (!freeGB) return {title, QStringLiteral("Unknown"), detail, Tint::secondary};
    return {title, QString::fromStdString(text::fixedNotation(*freeGB, 0) + " GB"), detail,
            *freeGB >= minimum ? Tint::green : Tint::orange};
}

FactTile guestCPUTile(const std::optional<model::GameProfile>& profile) {
    const QString title = QStringLiteral("Guest Virtual CPUs");
    if (!profile) return notBenchmarked(title);
    // The range in the detail is fixed text: the CPU count is shown as the profile holds it, with
    // no clamping here.
    return {title, count(profile->virtualCPUs) + QStringLiteral(" vCPUs"),
            QStringLiteral("Clamped 2–8 from host cores"), Tint::accent};
}

FactTile guestMemoryTile(const std::optional<model::GameProfile>& profile) {
    const QString title = QStringLiteral("Guest RAM & Display");
    if (!profile) return notBenchmarked(title);
    // 12288 MiB shows as 12 GiB, and 7000 MiB as 6, since 7000 / 1024 is about 6.8 and the
    // fraction is lost.
    return {title,
            count(profile->guestMemoryMiB / 1024) + QStringLiteral(" GiB · ") + count(profile->refreshRateHz) +
                QStringLiteral(" Hz"),
            QStringLiteral("Half host unified RAM (4–16 GiB)"), Tint::accent};
}

}  // namespace tolvane::app::performance
