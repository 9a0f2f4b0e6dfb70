/*
 * Formats the facts of a live launch verification as text lines with fixed prefixes and key=value
 * fields. The functions only build strings from their arguments; printing and line feeds are left
 * to the caller. Numbers and flags go through two shared helpers, which keeps their spelling the
 * same across lines.
 */
#include "app/shell/startup/LiveVerifyLines.h"

#include <charconv>

namespace tolvane::app::startup {

namespace {

template <typename Number>
std::string decimal(Number value) {
    // A 64-bit integer needs at most 20 characters, sign included, so the conversion fits.
    // to_chars writes no terminating zero, hence the string is cut at the returned pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const char* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string bottleLine(const BottleLineFacts& facts) {
    const patchers::GraphicsState graphics = facts.graphics.value_or(patchers::GraphicsState{});
    const patchers::HUDState hud = facts.hud.value_or(patchers::HUDState{});
    std::string line = "LIVE_VERIFY_BOTTLE: " + facts.bottleName;
    line += " games=" + decimal(facts.gameCount);
    line += " steamAccount=" + facts.steamAccount.value_or("none");
    // The std::string is needed because two C strings cannot be joined with +.
    line += std::string(" metalFX=") + boolText(graphics.metalFXEnabled);
    line += std::string(" metal4=") + boolText(graphics.metal4Enabled);
    line += std::string(" msync=") + boolText(graphics.msyncEnabled);
    line += std::string(" hudVisible=") + boolText(hud.overlayEnabled);
    line += std::string(" hudLog=") + boolText(hud.loggingEnabled);
    return line;
}

std::string notFoundLine(std::uint32_t appID, const std::vector<SteamGame>& games) {
    std::string line = "LIVE_VERIFY_ERROR: appID " + decimal(appID) + " not found among [";
    // The separator goes before every entry but the first: ids 20 and 30 give [20, 30], and an
    // empty library gives [].
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (i > 0) line += ", ";
        line += decimal(games[i].appID);
    }
    return line + "]";
}

std::string startingLine(const SteamGame& game) {
    // A game without a detected executable is reported as exe=auto.
    const QString executable = game.detectedExecutable.value_or(QStringLiteral("auto"));
    return "LIVE_VERIFY_STARTING: " + game.name.toStdString() + " (" + decimal(game.appID) +
           ") exe=" + executable.toStdString();
}

std::string tickLine(int tick, bool running, const std::string& phaseLabel, std::size_t wineWindows) {
    return "LIVE_VERIFY_TICK[" + decimal(tick) + "]: running=" + boolText(running) + " phase=" + phaseLabel +
           " wineWindows=" + decimal(wineWindows);
}

std::string resultLine(bool launched, bool stoppedCleanly) {
    return std::string("LIVE_VERIFY_RESULT: launched=") + boolText(launched) +
           " stoppedCleanly=" + boolText(stoppedCleanly);
}

}  // namespace tolvane::app::startup
