/*
 * Holds the screenshot run's shots as one compile-time table and hands it out as a span. Small
 * constexpr builders fill the rows: fields gives a shell frame's starting state, and the with...
 * functions take such a state by value and return it changed, so they nest. shell, tour and page
 * make whole rows for the common cases. Rows with a changed frame state are spelled out in the
 * order of ShotRow's members.
 */
#include "app/shots/ShotTable.h"

#include <array>

namespace tolvane::app::shots {

namespace {

using S = StudioSection;
constexpr QSizeF kWindow{1280, 800};
constexpr QSizeF kGallery{1600, 1000};

// The shell frame's fields: the section's page in its first state unless a field below says otherwise.
constexpr ShellFrameFields fields(S section) {
    // The other fields keep the defaults of ShellFrameFields, such as the "consoles" tab and no
    // library filter.
    ShellFrameFields result;
    result.section = section;
    return result;
}

constexpr ShellFrameFields withCountdown(ShellFrameFields base) {
    base.showShowcaseCountdown = true;
    return base;
}

constexpr ShellFrameFields withGallery(ShellFrameFields base, home::ShelfFilter filter = home::ShelfFilter::all) {
    base.fullPageHomeGallery = true;
    base.homeFilter = filter;
    return base;
}

constexpr ShellFrameFields withLibraryFilter(ShellFrameFields base, LibraryFilter filter) {
    base.libraryFilter = filter;
    return base;
}

// Only the pointer is kept, so `tab` must live as long as the table; the rows pass string
// literals.
constexpr ShellFrameFields withConsoleTab(ShellFrameFields base, const char* tab) {
    base.consoleTab = tab;
    return base;
}

// The section goes in twice: as the store's selection made before the shot, and as the page the
// frame shows.
constexpr ShotRow shell(const char* file, S section, ShotScheme scheme = ShotScheme::dark) {
    return {file, ShotPage::shellFrame, scheme, kWindow, section, CountdownStep::keep, fields(section), 0};
}

// With nullopt the store's selected section stays as an earlier shot left it, and the empty frame
// fields go unused.
constexpr ShotRow tour(const char* file, int step) {
    return {file, ShotPage::tour, ShotScheme::dark, {780, 640}, std::nullopt, CountdownStep::keep, {}, step};
}

constexpr ShotRow page(const char* file, ShotPage page, QSizeF size) {
    return {file, page, ShotScheme::dark, size, std::nullopt, CountdownStep::keep, {}, 0};
}

// Order matters, because a row with nullopt relies on the selection of the row before it: 01d
// follows 01c on home, 02d follows 02b on the library, and 02c3 follows 02c2 on the consoles.
// Likewise 01c cancels the countdown that 01b seeds. Keep the array size equal to the number of
// rows: too small a size does not compile, and too large a one adds rows whose fileName is null.
constexpr std::array<ShotRow, 27> kShots = {{
    shell("01-command-center-dark.png", S::home),
    shell("01-command-center-light.png", S::home, ShotScheme::light),
    shell("02-library-inspector.png", S::library),
    shell("02c-consoles-zentaris-dark.png", S::consoles),
    shell("02c-consoles-zentaris-light.png", S::consoles, ShotScheme::light),
    shell("02e-web-games-browser-dark.png", S::webGames),
    shell("03-benchmark-lab.png", S::benchmark),
    shell("04-engines-bottles.png", S::engines),
    shell("05-performance-telemetry.png", S::telemetry),
    shell("06-iphone-streaming.png", S::remote),
    shell("07-controllers-input.png", S::input),
    shell("08-diagnostics-selftest.png", S::diagnostics),
    {"01b-launch-countdown-dark.png", ShotPage::shellFrame, ShotScheme::dark, kWindow, S::home,
     CountdownStep::seedShowcase, withCountdown(fields(S::home)), 0},
    {"01c-home-full-gallery-dark.png", ShotPage::shellFrame, ShotScheme::dark, kGallery, S::home, CountdownStep::cancel,
     withGallery(fields(S::home)), 0},
    {"01d-home-most-played-dark.png", ShotPage::shellFrame, ShotScheme::dark, kGallery, std::nullopt,
     CountdownStep::keep, withGallery(fields(S::home), home::ShelfFilter::mostPlayed), 0},
    {"02b-steam-store-catalog.png", ShotPage::shellFrame, ShotScheme::dark, kWindow, S::library, CountdownStep::keep,
     withLibraryFilter(fields(S::library), LibraryFilter::steamStore), 0},
    {"02d-custom-exe-library.png", ShotPage::shellFrame, ShotScheme::dark, kWindow, std::nullopt, CountdownStep::keep,
     withLibraryFilter(fields(S::library), LibraryFilter::standalone), 0},
    {"02c2-consoles-downloads-dark.png", ShotPage::shellFrame, ShotScheme::dark, kWindow, S::consoles,
     CountdownStep::keep, withConsoleTab(fields(S::consoles), "downloads"), 0},
    {"02c3-consoles-bootloader-dark.png", ShotPage::shellFrame, ShotScheme::dark, kWindow, std::nullopt,
     CountdownStep::keep, withConsoleTab(fields(S::consoles), "inspector"), 0},
    page("02f-game-detail-modal.png", ShotPage::gameDetail, {720, 610}),
    page("02g-gamer-profile-dark.png", ShotPage::gamerProfile, {760, 640}),
    page("02h-quick-menu-dark.png", ShotPage::quickMenu, {508, 390}),
    page("02i-settings-vault-dark.png", ShotPage::settings, {620, 610}),
    tour("09-tutorial-first-install.png", 0),
    tour("10-tutorial-profile.png", 2),
    tour("11-tutorial-copyright.png", 7),
    page("12-about-copyright.png", ShotPage::about, {680, 620}),
}};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ShotRow> shotTable() { return kShots; }

}  // namespace tolvane::app::shots
