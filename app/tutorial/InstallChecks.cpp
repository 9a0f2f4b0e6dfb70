/*
 * Turns the facts of an installation into the words, symbols and verdicts of the tour's first
 * step. The functions keep no state and look up no facts themselves: the caller gathers them, and
 * the tiles and rows apply the same tests to them, so the two lists agree. CrossOver is tested
 * before Whisky wherever one engine has to be named.
 */
#include "app/tutorial/InstallChecks.h"

#include "core/text/PlatformWording.h"

namespace tolvane::app::tutorial {

bool hasAnyEngine(const InstallFacts& facts) { return facts.crossOverReady || facts.whiskyReady; }

std::string_view engineShortLabel(const InstallFacts& facts) {
    if (facts.crossOverReady) return "CrossOver";
    // A view is returned, so a wording built in a local string here would dangle.
    if (facts.whiskyReady) return text::platformWordingOfFixedText("Whisky");
    return "Needed";
}

bool liesInside(std::string_view programPath, std::string_view installFolder) {
    std::string folder(installFolder);
    // The slash closes the folder's last name: with "/Applications", the path
    // "/Applications/Tolvane" matches and "/ApplicationsOld/Tolvane" does not. An empty folder
    // becomes "/", which fits every absolute path.
    if (!folder.ends_with('/')) folder += '/';
    return programPath.starts_with(folder);
}

std::string missingEngineText() { return text::platformWording("Install CrossOver or Whisky"); }

// A program outside the install folder gets no verdict, not a false one, and the Steam sign-in has
// none because the facts do not tell it. Engine and library do turn false when missing.
std::array<FlowTile, 4> flowTiles(const InstallFacts& facts) {
    const bool anyGame = facts.gameCount > 0;
    return {{
        {"arrow.down.app", "1. Install", text::platformWording(facts.installed ? "In Applications" : "Drag DMG"),
         facts.installed ? Verdict(true) : std::nullopt},
        {"shippingbox", "2. Engine", std::string(engineShortLabel(facts)), hasAnyEngine(facts)},
        {"person.badge.key", "3. Steam", "Sign in once", std::nullopt},
        {"gamecontroller", "4. Library", anyGame ? std::to_string(facts.gameCount) + " found" : "Scan ready", anyGame},
    }};
}

std::array<ReadinessRow, 4> readinessRows(const InstallFacts& facts) {
    const bool anyGame = facts.gameCount > 0;
    std::string engineTitle = facts.crossOverReady ? text::platformWording("CrossOver D3DMetal is ready")
                              : facts.whiskyReady  ? text::platformWording("Whisky engine detected")
                                                   : missingEngineText();
    // The bottle's name is used only with CrossOver ready, so it may be empty otherwise.
    std::string engineDetail =
        facts.crossOverReady
            ? "Active bottle “" + facts.bottleName + "” detected automatically."
            : text::platformWording(
                  "Tolvane drives your own CrossOver 26.3 (recommended for D3DMetal) or Whisky bottle out-of-process.");
    // One game gives "1 Steam title discovered", three give "3 Steam titles discovered"; zero
    // takes the other text.
    std::string libraryTitle =
        anyGame ? std::to_string(facts.gameCount) + " Steam title" + (facts.gameCount == 1 ? "" : "s") + " discovered"
                : "Ready to scan your Steam games";
    return {{
        {"arrow.down.app.fill", text::platformWording("Drag Tolvane.app into Applications"),
         text::platformWording(facts.installed
                                   ? "Tolvane is running cleanly from /Applications."
                                   : "Open the Tolvane DMG, drag Tolvane.app to Applications, and open it from "
                                     "there so updates and settings persist cleanly."),
         facts.installed ? Verdict(true) : std::nullopt},
        {"shippingbox.fill", std::move(engineTitle), std::move(engineDetail), hasAnyEngine(facts)},
        {"person.badge.key.fill", "Sign in to Steam once inside your bottle",
         "After signing in once, Tolvane launches Steam quietly in the background and hands it your game "
         "automatically.",
         std::nullopt},
        {"gamecontroller.fill", std::move(libraryTitle),
         anyGame ? "Installed games are ready to tune; downloading games are marked honestly until finished."
                 : "Install any Windows game inside Steam and click Rescan.",
         anyGame},
    }};
}

}  // namespace tolvane::app::tutorial
